/*
 * Steps a small state machine once per frame, turning the target of the on-screen tutorial line
 * into stick movement and button taps. Each BeforeInput call first reports step changes and tests
 * for completion and time-out, then lets a running field cycle or an open popup take the frame,
 * and only then follows the line. Looking picks a target, Walking goes there along a road route,
 * and Waiting stands there until a popup opens, the line changes or patience runs out. These
 * states share the remembered goal and one thumb, and Looking is where they return when the
 * situation changes.
 */
#include "tools/autoplay/TutorialBot.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h" // Button.h needs it complete

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/BuildingsData.h"
#include "game/buildings/Merchant.h"
#include "game/fields/PlantingField.h"
#include "game/fields/plots/InteractableLandPlotArea.h"
#include "game/fields/plots/LandPlot.h"
#include "game/frame/GlobalData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/profile/ITutorialData.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/ui/UISystem.h"
#include "game/ui/UITutorialMessage.h"
#include "game/ui/Window.h"
#include "game/ui/hud/MerchantPopup.h"

namespace furrow::autoplay {

using engine::Vec2;
using engine::Vec3;

namespace {

// Measured on the ground at each corner of the route, not just at its end.
constexpr float kTutorialArrivedDistance = 0.35f;
// The east-west road of the farm base, which every building's area opens onto.
constexpr float kTutorialRoadZ = 10.0f;
// A player who stands in an area and sees nothing open tries the line again.
constexpr double kTutorialPatience = 4.0;

std::string TutorialStepName(TutorialStep step) {
    return EnumTraits<TutorialStep>::ToName(step);
}

// Where a player stands to use what the line points at: the middle of its trigger (an interaction
// area), or the object itself when it has none.
Vec2 TutorialStandingPoint(const engine::SceneObject& target) {
    // A box that is not a trigger is ignored, so such an object is approached at its own position.
    // The box centre is local and has to go through the transform to become a world point.
    const engine::Transform& transform = target.GetTransform();
    Vec3 at = transform.Position();
    if (const auto* box = target.GetComponent<engine::BoxCollider>(); box && box->IsTrigger())
        at = transform.TransformPoint(box->Center());
    return {at.x, at.z};
}

} // namespace

TutorialBot::TutorialBot(Game& game, std::FILE* out, double timeout)
    : _game(game), _out(out), _timeout(timeout), _thumb(game) {}

// Game time, not wall-clock time: the time-out, the patience in an area and the reported step
// times all use this clock.
double TutorialBot::Now() const {
    return _game.Loop().GetTime().time;
}

void TutorialBot::Say(const std::string& line) {
    // Flushed line by line, so the log is complete up to the last event even if the process is
    // killed.
    std::fprintf(_out, "autoplay: %s\n", line.c_str());
    std::fflush(_out);
}

// BeforeInput does nothing once _done is set, so a stick still held has to be lifted before this
// is called.
void TutorialBot::Finish(int exitCode, const std::string& line) {
    _exitCode = exitCode;
    _done = true;
    Say(line);
}

const char* TutorialBot::Activity() const {
    // Indexed by the value of Doing, so the order must match the enum: Walking is 2 and gives
    // "following the line". A state added or moved there needs the same change here.
    const char* doing[] = {"looking for the line", "playing a field", "following the line",
                           "standing in an area", "in a popup"};
    return _done ? "" : doing[static_cast<int>(_doing)];
}

// The result holds world x and z, so its y is the world's z. Without a player it is the origin.
Vec2 TutorialBot::PlayerPosition() const {
    const PlayerController* player = _game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
    const Vec3 p = player ? player->GetTransform().Position() : Vec3(0);
    return {p.x, p.z};
}

// Searches the scenes in order and takes the first arrow found. It may be inactive, so callers
// check that before they use its target.
TutorialArrow* TutorialBot::Arrow() const {
    engine::SceneManager& scenes = _game.Scenes();
    for (size_t i = 0; i < scenes.SceneCount(); ++i)
        if (TutorialArrow* arrow = scenes.SceneAt(i).FindComponent<TutorialArrow>(true))
            return arrow;
    return nullptr;
}

Window* TutorialBot::OpenPopup() const {
    UISystem* ui = _game.Container().TryResolve<UISystem>();
    Window* window = ui ? ui->Current() : nullptr;
    return window && window->IsPopup() && window->Object().ActiveInHierarchy() ? window : nullptr;
}

// The stored step on arrival and every step reached after, with the instruction the player reads.
void TutorialBot::Report() {
    const ITutorialData& tutorial = _game.Container().Resolve<ITutorialData>();
    if (!_reported) {
        const BuildingsData* buildings = nullptr;
        engine::SceneManager& scenes = _game.Scenes();
        for (size_t i = 0; i < scenes.SceneCount() && !buildings; ++i)
            buildings = scenes.SceneAt(i).FindComponent<BuildingsData>(true);
        auto shown = [](const engine::SceneObject* object) {
            return object && object->ActiveInHierarchy() ? "shown" : "hidden";
        };
        const engine::SceneObject* merchant =
            buildings && buildings->Merchant() ? &buildings->Merchant()->Object() : nullptr;
        Say("tutorial at step " + TutorialStepName(tutorial.Step().Value()) + "; merchant " +
            shown(merchant) + ", upgrade building " +
            shown(buildings ? buildings->UpgradeBuilding() : nullptr));
        // _reported is still false while Subscribe runs, so a callback made at once with the
        // stored step is dropped. Setting it earlier would report that step twice.
        _stepWatch = tutorial.Step().Subscribe([this](const TutorialStep& step) {
            if (!_reported)
                return; // the stored step, said above
            char at[32];
            std::snprintf(at, sizeof at, "%.1f", Now());
            // The instruction is set right after the step: read it on the next frame.
            _pendingStep = step;
            _pendingAt = at;
        });
        _reported = true;
    }
    // A non-empty time is the mark that a step is waiting to be reported; clearing it below keeps
    // the step from being printed again.
    if (_pendingAt.empty())
        return;
    const UITutorialMessage* message = _game.Container().TryResolve<UITutorialMessage>();
    const std::string text = message && message->Object().ActiveInHierarchy() ? message->Text() : "";
    Say("step " + TutorialStepName(_pendingStep) + " (" + std::to_string(static_cast<int>(_pendingStep)) +
        ") at " + _pendingAt + " s" + (text.empty() ? "" : ": \"" + text + "\""));
    _pendingAt.clear();
}

void TutorialBot::BeforeInput(engine::Input& input) {
    if (_done)
        return;
    if (!_game.Container().TryResolve<ITutorialData>() || !_thumb.Ready() ||
        !_game.Container().Resolve<GlobalData>().PlayerController().Value().Get())
        return;
    // Runs before the completion test so that the last step's line is printed ahead of the
    // finishing line.
    Report();
    const ITutorialData& tutorial = _game.Container().Resolve<ITutorialData>();
    if (tutorial.IsCompleted() && _pendingAt.empty()) {
        _thumb.Lift(input);
        Finish(0, "tutorial finished, stored step " +
                      std::to_string(static_cast<int>(tutorial.Step().Value())) + ", at " +
                      std::to_string(static_cast<int>(Now())) + " s");
        return;
    }
    if (Now() > _timeout) {
        _thumb.Lift(input);
        Finish(1, "timed out after " + std::to_string(static_cast<int>(_timeout)) + " game seconds while " +
                      Activity() + " at step " + TutorialStepName(tutorial.Step().Value()));
        return;
    }
    // The cycle has the input to itself until it is done: popups and changes of the line are not
    // looked at meanwhile. Its failure ends the whole run.
    if (_doing == Doing::FieldCycle) {
        _cycle->BeforeInput(input);
        if (!_cycle->IsDone())
            return;
        if (_cycle->ExitCode() != 0) {
            Finish(1, "the field cycle failed");
            return;
        }
        _cycle.reset();
        _doing = Doing::Looking;
        return;
    }
    // Checked ahead of the walking and waiting states, so a popup that opens on the way interrupts
    // the walk. The counters are reset only on entry, since the popup is handled over many frames.
    if (Window* popup = OpenPopup()) {
        if (_doing != Doing::Popup) {
            _thumb.Lift(input);
            _doing = Doing::Popup;
            _popupFrames = 0;
            _sold = _closeTapped = false;
        }
        HandlePopup(input, *popup);
        return;
    }
    switch (_doing) {
    case Doing::Looking:
    // Still in Popup with none open means it has closed, so the line is read afresh.
    case Doing::Popup:
        _doing = Doing::Looking;
        FollowLine(input);
        break;
    case Doing::Walking:
        Walk(input);
        break;
    case Doing::Waiting:
        Wait(input);
        break;
    case Doing::FieldCycle:
        break;
    }
}

// ---------------------------------------------------------------- the line

void TutorialBot::FollowLine(engine::Input& input) {
    const auto* flow = _game.Container().TryResolve<LevelFlowController>();
    if (flow && !flow->IsStarted()) {
        // The first touch starts the day; one that came while the day's window was not up yet is lifted
        // and made again.
        if (_thumb.IsHolding() && ++_touchFrames > 30) {
            _thumb.Lift(input);
            _touchFrames = 0;
            return;
        }
        _thumb.Steer(input, {0, -1});
        return;
    }
    const TutorialArrow* arrow = Arrow();
    const engine::SceneObject* target =
        arrow && arrow->Object().ActiveInHierarchy() ? arrow->Target() : nullptr;
    if (!target) {
        _thumb.Lift(input);
        return;
    }
    if (target->GetComponent<PlantingField>() || target->GetComponent<InteractableLandPlotArea>()) {
        Say("the line points at " + target->Path() + ": playing the field");
        _cycle = std::make_unique<FieldCycleBot>(_game, _out, _timeout);
        _doing = Doing::FieldCycle;
        return;
    }
    // With the road at z 10, going from (3, 14) to (-5, 6) gives (3, 10), (-5, 10), (-5, 6).
    // Starting from (3, 4) the first point is (0, 10) instead, so the road is joined at x 0.
    const Vec2 goal = TutorialStandingPoint(*target);
    const Vec2 from = PlayerPosition();
    // Along the roads: onto the farm base's road, along it, then straight to the goal.
    _route = {from.y > kTutorialRoadZ ? Vec2(from.x, kTutorialRoadZ) : Vec2(0, kTutorialRoadZ),
              {goal.x, kTutorialRoadZ},
              goal};
    _next = 0;
    _goal = target;
    char where[64];
    std::snprintf(where, sizeof where, " (%.1f, %.1f)", goal.x, goal.y);
    Say("the line points at " + target->Path() + ": walking to" + where);
    _doing = Doing::Walking;
}

// Also stops when the line turns elsewhere: entering an area may already be the step.
void TutorialBot::Walk(engine::Input& input) {
    const TutorialArrow* arrow = Arrow();
    const engine::SceneObject* target =
        arrow && arrow->Object().ActiveInHierarchy() ? arrow->Target() : nullptr;
    // A line that is merely hidden does not stop the walk; only a different target does.
    if (target && target != _goal) {
        _thumb.Lift(input);
        _doing = Doing::Looking;
        return;
    }
    // The index advances only on arrival, and the same frame then steers for the next point. With
    // three points, reaching the last makes it 3, which ends the walk before the route is read
    // past its end.
    if (glm::length(_route[_next] - PlayerPosition()) < kTutorialArrivedDistance &&
        ++_next == _route.size()) {
        _thumb.Lift(input);
        _waitStarted = Now();
        _doing = Doing::Waiting;
        return;
    }
    _thumb.Steer(input, _route[_next] - PlayerPosition());
}

void TutorialBot::Wait(engine::Input& input) {
    _thumb.Lift(input);
    const TutorialArrow* arrow = Arrow();
    const engine::SceneObject* target =
        arrow && arrow->Object().ActiveInHierarchy() ? arrow->Target() : nullptr;
    // A hidden line counts as a change too, since its null target differs from the goal. After the
    // patience runs out the new route starts by going back to the road, so the player leaves and
    // comes in again.
    if (target != _goal || Now() - _waitStarted > kTutorialPatience)
        _doing = Doing::Looking;
}

// ---------------------------------------------------------------- popups

// As a player does: let it appear, sell everything at the merchant, then close it.
void TutorialBot::HandlePopup(engine::Input& input, Window& popup) {
    // The first 19 calls only count. Once the close button has been tapped nothing more is pressed
    // while the popup goes away.
    if (++_popupFrames < 20 || _closeTapped)
        return;
    if (auto* merchant = dynamic_cast<MerchantPopup*>(&popup); merchant && !_sold) {
        const engine::Button* sellAll = merchant->SellAllButton();
        const auto* rect = sellAll ? sellAll->GetComponent<engine::RectTransform>() : nullptr;
        // Nothing to sell, or no button to press, counts as sold, so the next frame moves on to
        // closing.
        if (!rect || merchant->IsSellAllGrey()) {
            _sold = true;
            return;
        }
        if (_thumb.Tap(input, *rect)) {
            _sold = true;
            // Leaves a short pause before closing: nine more calls only count from 11 to 19, and
            // the tenth reaches 20 and presses the close button.
            _popupFrames = 10;
            Say("sold everything at the merchant");
        }
        return;
    }
    engine::SceneObject* close = popup.Object().Find("Panel/Close");
    const auto* rect = close ? close->GetComponent<engine::RectTransform>() : nullptr;
    // Without a close button the bot could never leave the popup, so it fails at once instead of
    // running into the time-out.
    if (!rect) {
        Finish(1, "the popup " + popup.Object().Path() + " has no close button");
        return;
    }
    // The tap takes two calls, press then release, and is true only on the second.
    if (_thumb.Tap(input, *rect)) {
        _closeTapped = true;
        Say("closed " + popup.Object().Name());
    }
}

} // namespace furrow::autoplay
