/*
 * Answers the test page's questions by reading the running game through two borrowed pointers that
 * AttachWebProbe sets. The exported C functions at the end are the way in: two return JSON text
 * and one a frame number, and before the attach they give an empty object or -1. Probe gathers its
 * answer afresh on each call and leaves out the keys of things it cannot find, so the page has to
 * test for a key before using it.
 */
#ifdef __EMSCRIPTEN__
#include "app/WebProbe.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/fields/IFieldState.h"
#include "game/fields/PlantingField.h"
#include "game/fields/SowingTile.h"
#include "game/fields/plots/InteractableLandPlotArea.h"
#include "game/fields/plots/LandPlot.h"
#include "game/fields/plots/LandPlotController.h"
#include "game/frame/GlobalData.h"
#include "game/frame/startup/Game.h"
#include "game/frame/startup/StartupManager.h"
#include "game/machines/PlayerController.h"
#include "game/profile/Storage.h"
#include "game/ui/JoystickController.h"
#include "game/ui/UIOverlayMessage.h"
#include "game/ui/hud/ChangeCharacterButton.h"
#include "game/ui/hud/MainWindow.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

namespace furrow::app {
namespace {

// Both pointers are set together, so the exported functions test only this one before the frame is
// used too.
Game* g_probeGame = nullptr;
const engine::RenderFrame* g_probeFrame = nullptr;

// Returns the first match in scene order, or null. A match need not be visible, so callers that
// care test ActiveInHierarchy or IsShown themselves.
template <typename T>
T* FindInScenes(engine::SceneManager& scenes) {
    for (size_t i = 0; i < scenes.SceneCount(); ++i)
        if (T* found = scenes.SceneAt(i).FindComponent<T>(true))
            return found;
    return nullptr;
}

// World to canvas pixels through the game camera, y down.
nlohmann::json OnCanvas(engine::Vec3 world) {
    // A point with w at or below zero is not in front of the camera, and dividing by w would give
    // a false position, so the result is JSON null. Otherwise -1..1 is mapped to pixels: on a 1080
    // by 1920 view, x/w = 0.5 and y/w = 0.5 give (810, 480).
    const engine::Vec4 clip = g_probeFrame->camera.ViewProjection() * engine::Vec4(world, 1.0f);
    if (clip.w <= 0)
        return nullptr;
    const engine::Vec2 size = g_probeFrame->camera.viewportSize;
    return {(clip.x / clip.w + 1) * 0.5f * size.x, (1 - clip.y / clip.w) * 0.5f * size.y};
}

std::string Probe() {
    nlohmann::ordered_json out;
    Game& game = *g_probeGame;
    engine::SceneManager& scenes = game.Scenes();
    const MainWindow* window = FindInScenes<MainWindow>(scenes);
    out["mainWindow"] = window && window->Object().ActiveInHierarchy();
    // The loading screen stays over the main window until it has faded.
    bool loading = false;
    for (size_t i = 0; i < scenes.SceneCount() && !loading; ++i)
        loading = scenes.SceneAt(i).FindComponent<StartupManager>() != nullptr;
    out["loading"] = loading;
    // Game time, so the test's waits count what the game lived through, not the page's slowness.
    const engine::Time& time = game.Loop().GetTime();
    out["time"] = {{"frame", time.frameCount}, {"seconds", time.time}, {"dt", time.deltaTime}};
    if (const JoystickController* stick = FindInScenes<JoystickController>(scenes))
        out["stick"] = {
            {"minRad", stick->MinRad()}, {"maxRad", stick->MaxRad()}, {"holding", stick->IsHolding()}};
    // Null while no GlobalData can be resolved; the player and the plot for sale are then left
    // out, and `playerOn` is false.
    GlobalData* global = game.Container().TryResolve<GlobalData>();
    PlayerController* player = global ? global->PlayerController().Value().Get() : nullptr;
    if (player) {
        const engine::Vec3 p = player->GetTransform().Position();
        const ICharacterState* body = player->CharacterController().CurrentState().Value();
        // A list whose entries are all pairs starting with a string becomes a JSON object, while a
        // list of plain numbers such as the world x and z becomes an array. `tractor` is false as
        // well when the character has no state yet.
        out["player"] = {
            {"world", {p.x, p.z}},
            {"canvas", OnCanvas(p)},
            {"tractor", body && body->CharacterControllerType() == CharacterControllerType::Machine},
            {"speed", player->CharacterController().Speed()}};
    }
    // The first field, as the field-cycle bot picks it: the prepared one with the lowest index.
    PlantingField* first = nullptr;
    // Fields with a negative index, no current state or no tiles are passed over: with indices 2,
    // -1 and 0, where 0 has no state yet, field 2 is taken. On equal indices the one found first
    // stays.
    for (size_t i = 0; i < scenes.SceneCount(); ++i)
        for (PlantingField* field : scenes.SceneAt(i).FindComponents<PlantingField>())
            if (field->Index >= 0 && field->CurrentState().Value() && !field->SowingTiles.empty() &&
                (!first || field->Index < first->Index))
                first = field;
    if (first) {
        nlohmann::json rows = nlohmann::json::array();
        for (const SowingTile* tile : first->SowingTiles) {
            const engine::Vec3 p = tile->GetTransform().Position();
            rows.push_back({p.x, p.z});
        }
        out["field"] = {{"stage", EnumTraits<SowingStateType>::ToName(first->CurrentState().Value()->Type())},
                        {"tiles", rows},
                        {"playerOn", global && global->PlantingField().Value().Get() == first}};
    }
    // The first field's plot while it is for sale: where its sign's area is, as the field-cycle bot finds it.
    if (const LandPlotController* plots = global ? global->LandPlotController() : nullptr)
        for (const auto& handle : plots->LandPlots()) {
            const LandPlot* plot = handle.Get();
            if (!plot || !plot->GetField())
                continue;
            if (!plot->IsPurchased() && plot->Object().ActiveInHierarchy() && plot->PurchaseArea()) {
                const engine::Transform& area = plot->PurchaseArea()->GetTransform();
                engine::Vec3 at = area.Position();
                engine::Vec3 low = at, high = at;
                // The area's origin may lie outside its box, so the bounds restart at the box's
                // centre. Without a box they stay a single point at the origin.
                if (const auto* box = plot->PurchaseArea()->Object().GetComponent<engine::BoxCollider>()) {
                    at = area.TransformPoint(box->Center());
                    low = high = at;
                    // The three bits of `corner` choose the side on x, y and z: 5 is binary 101
                    // and gives (1, -1, 1), which for a box of size (4, 2, 6) is the offset (2,
                    // -1, 3). Each corner is transformed separately, because a rotated box has
                    // other corners at its world extremes.
                    for (int corner = 0; corner < 8; ++corner) {
                        const engine::Vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1,
                                                (corner & 4) ? 1 : -1);
                        const engine::Vec3 p = area.TransformPoint(box->Center() + sign * box->Size() * 0.5f);
                        low = glm::min(low, p);
                        high = glm::max(high, p);
                    }
                }
                out["forSale"] = {at.x, at.z};
                out["forSaleArea"] = {low.x, low.z, high.x, high.z};
            }
            // The first plot that has a field settles the matter, for sale or not. Once it is
            // bought, both keys are missing; the next plot is not reported in its place.
            break;
        }
    if (const ChangeCharacterButton* button = FindInScenes<ChangeCharacterButton>(scenes))
        if (button->IsShown() && button->Button())
            if (const auto* rect = button->Button()->GetComponent<engine::RectTransform>()) {
                // Corners 0 and 2 are taken as the two ends of a diagonal, enough to describe the
                // button's rectangle.
                const auto c = rect->WorldCorners();
                out["tractorButton"] = {c[0].x, c[0].y, c[2].x, c[2].y};
            }
    // The message bubble while it is up (a damaged profile set aside says so there).
    if (const UIOverlayMessage* overlay = FindInScenes<UIOverlayMessage>(scenes))
        if (overlay->Object().ActiveInHierarchy())
            if (const engine::Text* label = overlay->Object().GetComponentInChildren<engine::Text>())
                out["overlay"] = label->GetText();
    return out.dump();
}

// Every stored document's text by key, to tell which ones a recovery touched.
std::string Documents() {
    // Made an object from the start, so an empty store gives {} and not null.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (Storage* storage = g_probeGame->Container().TryResolve<Storage>())
        for (const std::string& key : storage->Store().Keys())
            if (auto text = storage->Store().GetText(key))
                out[key] = *text;
    return out.dump();
}

} // namespace

// Only the addresses are kept: the game and the frame must stay where they are for as long as the
// page may call in.
void AttachWebProbe(Game& game, const engine::RenderFrame& frame) {
    g_probeGame = &game;
    g_probeFrame = &frame;
}

} // namespace furrow::app

extern "C" EMSCRIPTEN_KEEPALIVE const char* furrow_probe() {
    // Static, so the returned pointer stays valid after the call, but only until this function is
    // called again; the page must copy the text before that. furrow_documents has its own string,
    // so the two do not overwrite each other.
    static std::string last;
    last = furrow::app::g_probeGame ? furrow::app::Probe() : "{}";
    return last.c_str();
}

// Frames the game has completed; -1 before it runs. Cheap enough to poll on every animation frame.
extern "C" EMSCRIPTEN_KEEPALIVE double furrow_frame() {
    // A double reaches JavaScript as an ordinary number, and -1 cannot be mistaken for a real
    // count, which starts at 0.
    return furrow::app::g_probeGame
               ? static_cast<double>(furrow::app::g_probeGame->Loop().GetTime().frameCount)
               : -1;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* furrow_documents() {
    static std::string last;
    last = furrow::app::g_probeGame ? furrow::app::Documents() : "{}";
    return last.c_str();
}
#endif
