/*
 * Plays the game through one tractor upgrade by feeding touches into the input, then checks the
 * outcome in the save. Each BeforeInput call first looks at the timeout, then runs the handler of
 * the current phase; a handler that has to wait simply returns and is asked again on the next
 * call. Handlers move _phase forward only, and failures end the run through Finish. _tapped is
 * shared by the tab and price phases, so it is cleared between them. Buy records level, money and
 * price before its tap, and CheckStored compares the stored wallet with those figures.
 */
#include "tools/autoplay/UpgradeBot.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/UpgradeBuilding.h"
#include "game/frame/GlobalData.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/machines/UpgradeSettings.h"
#include "game/profile/IUser.h"
#include "game/profile/Storage.h"
#include "game/profile/UserStorageData.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/UpgradePopup.h"

namespace furrow::autoplay {

using engine::Vec2;
using engine::Vec3;

namespace {
// In world units on the ground plane. Some slack is needed, because a player who moves a step per
// frame would seldom land exactly on a route point.
constexpr float kUpgradeArrivedDistance = 0.35f;
} // namespace

UpgradeBot::UpgradeBot(Game& game, std::FILE* out, double timeout)
    : _game(game), _out(out), _timeout(timeout), _thumb(game), _tutorial(game, out, timeout) {}

double UpgradeBot::Now() const {
    return _game.Loop().GetTime().time;
}

void UpgradeBot::Say(const std::string& line) {
    // Flushed line by line, so the progress so far can be read even if the run dies before its
    // end.
    std::fprintf(_out, "autoplay: %s\n", line.c_str());
    std::fflush(_out);
}

// Setting Done makes later BeforeInput calls return at once and IsDone() report true. Only
// CheckStored passes 0; the other callers pass 1.
void UpgradeBot::Finish(int exitCode, const std::string& line) {
    _exitCode = exitCode;
    _phase = Phase::Done;
    Say(line);
}

const char* UpgradeBot::Activity() const {
    // Indexed by the value of _phase, so the texts must stay in the order of the Phase enum, one
    // for each; the empty last one belongs to Done.
    const char* activities[] = {"playing the tutorial up to its upgrade step",
                                "walking to the upgrade building",
                                "waiting for the upgrade popup",
                                "opening the tractor tab",
                                "tapping the tractor's price",
                                "checking the save",
                                ""};
    return activities[static_cast<int>(_phase)];
}

// Drops the height, so distances are measured on the ground as x and z. Without a player it gives
// the origin, which keeps the timeout message printable.
Vec2 UpgradeBot::PlayerPosition() const {
    const PlayerController* player = _game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
    const Vec3 p = player ? player->GetTransform().Position() : Vec3(0);
    return {p.x, p.z};
}

UpgradePopup* UpgradeBot::OpenPopup() const {
    UISystem* ui = _game.Container().TryResolve<UISystem>();
    // Another kind of window on top fails the cast, and a popup that is current but inactive
    // counts as not open, so callers need to test only for null.
    auto* popup = ui ? dynamic_cast<UpgradePopup*>(ui->Current()) : nullptr;
    return popup && popup->Object().ActiveInHierarchy() ? popup : nullptr;
}

// The machine tab shows the tractor as the first panel's only item.
UIUpgradeItem* UpgradeBot::TractorItem() const {
    UpgradePopup* popup = OpenPopup();
    if (!popup || popup->CurrentType() != UpgradeType::Machine || popup->Categories().empty())
        return nullptr;
    const UIUpgradeCategory* category = popup->Categories()[0].Get();
    // The popup's type alone is not enough: the panel must also be showing and filled, or there
    // would be nothing to tap yet.
    if (!category || !category->Object().ActiveInHierarchy() || category->Items().empty())
        return nullptr;
    UIUpgradeItem* item = category->Items()[0].Get();
    return item && item->Object().ActiveInHierarchy() ? item : nullptr;
}

void UpgradeBot::BeforeInput(engine::Input& input) {
    if (_phase == Phase::Done)
        return;
    if (Now() > _timeout) {
        _thumb.Lift(input);
        const Vec2 at = PlayerPosition();
        char where[64];
        std::snprintf(where, sizeof where, " at (%.1f, %.1f)", at.x, at.y);
        // Activity() is evaluated before Finish sets the phase to Done, so the message still names
        // the step that got stuck.
        Finish(1, "timed out after " + std::to_string(static_cast<int>(_timeout)) + " game seconds while " +
                      Activity() + where);
        return;
    }
    if (_phase == Phase::Tutorial) {
        PlayTutorial(input);
        return;
    }
    // Runs on the first call after the tutorial phase, once. The route is not worked out again
    // later.
    if (!_planned && !(_planned = Plan()))
        return;
    switch (_phase) {
    case Phase::Tutorial:
        break;
    case Phase::Walk:
        Walk(input);
        break;
    case Phase::WaitForPopup:
        WaitForPopup(input);
        break;
    case Phase::OpenTab:
        OpenTab(input);
        break;
    case Phase::Buy:
        Buy(input);
        break;
    case Phase::CheckStored:
        CheckStored();
        break;
    case Phase::Done:
        break;
    }
}

UpgradeBuilding* UpgradeBot::Building() const {
    const PlayerController* player = _game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
    // PlayTutorial tests for itself whether the building is active, so a hidden one has to be
    // found here as well.
    return player ? player->Object().GetScene().FindComponent<UpgradeBuilding>(true) : nullptr;
}

// The tutorial's steps until the building shows and no popup of the tutorial is still open; then the
// stick is let go, whoever held it.
void UpgradeBot::PlayTutorial(engine::Input& input) {
    // Building() also gives null when there is no player yet, so this wait must come first;
    // otherwise a farm still starting up would be reported as having no upgrade building.
    if (!_thumb.Ready() || !_game.Container().Resolve<GlobalData>().PlayerController().Value())
        return;
    const UpgradeBuilding* building = Building();
    if (!building) {
        Finish(1, "no upgrade building on this farm");
        return;
    }
    UISystem* ui = _game.Container().TryResolve<UISystem>();
    const Window* open = ui ? ui->Current() : nullptr;
    const bool popupOpen = open && open->IsPopup() && open->Object().ActiveInHierarchy();
    if (!building->Object().ActiveInHierarchy() || popupOpen) {
        // Asked only while the building is hidden or a popup is open, so a tutorial that finishes
        // with the building in plain view is no failure.
        if (_tutorial.IsDone()) {
            Finish(1, "the tutorial ended without showing the upgrade building");
            return;
        }
        _tutorial.BeforeInput(input);
        return;
    }
    if (const engine::Pointer* stick = input.FindPointer(Thumb::StickPointer))
        input.PointerUp(Thumb::StickPointer, stick->position);
    _phase = Phase::Walk;
}

// Needs Building() to find something; PlayTutorial leaves its phase only after it did.
bool UpgradeBot::Plan() {
    UpgradeBuilding* building = Building();
    Vec3 at = building->GetTransform().Position();
    // The box's centre is in the building's own space and has to be brought into the world before
    // it can be a walking target.
    if (const auto* box = building->Object().GetComponent<engine::BoxCollider>())
        at = building->GetTransform().TransformPoint(box->Center());
    // Up the middle road to the farm base, then along it to the building's door.
    _route = {{0, 10}, {at.x, at.z}};
    Say("to the upgrade building (" + building->Object().Path() + ")");
    return true;
}

void UpgradeBot::Walk(engine::Input& input) {
    const Vec2 offset = _route[_next] - PlayerPosition();
    // The increment runs only when the current point is reached. At (0.2, 9.8) the first point (0,
    // 10) is about 0.28 away, under 0.35, so _next becomes 1 and the same call already steers for
    // the door. At the last point the return keeps _route[_next] from reading past the end.
    if (glm::length(offset) < kUpgradeArrivedDistance && ++_next == _route.size()) {
        _thumb.Lift(input);
        Say("standing in the upgrade area");
        _phase = Phase::WaitForPopup;
        return;
    }
    _thumb.Steer(input, _route[_next] - PlayerPosition());
}

// Has no limit of its own: a popup that does not open is ended by the timeout in BeforeInput.
void UpgradeBot::WaitForPopup(engine::Input& input) {
    _thumb.Lift(input);
    if (!OpenPopup())
        return;
    Say("the upgrade popup is open");
    _phase = Phase::OpenTab;
}

void UpgradeBot::OpenTab(engine::Input& input) {
    UpgradePopup* popup = OpenPopup();
    if (!popup) {
        Finish(1, "the upgrade popup closed before the tractor tab was open");
        return;
    }
    // Both must hold, as the type may say Machine while the item is not shown. Clearing _tapped
    // hands the flag over to Buy in its unset state.
    if (popup->CurrentType() == UpgradeType::Machine && TractorItem()) {
        _tapped = false;
        _phase = Phase::Buy;
        return;
    }
    if (_tapped)
        return;
    for (const auto& handle : popup->CategoryButtons()) {
        const UIUpgradeCategoryButton* tab = handle.Get();
        const auto* rect = tab ? tab->Object().GetComponent<engine::RectTransform>() : nullptr;
        if (!rect || tab->Type() != UpgradeType::Machine)
            continue;
        // A tap that is not complete yet is carried on by the next call. The return stands outside
        // the condition so that a tab that was found does not fall through to the failure below.
        if (_thumb.Tap(input, *rect)) {
            _tapped = true;
            Say("tapped the tractor tab");
        }
        return;
    }
    Finish(1, "the upgrade popup has no tractor tab");
}

void UpgradeBot::Buy(engine::Input& input) {
    const UIUpgradeItem* item = TractorItem();
    const UIUniversalButton* button = item ? item->PriceButton() : nullptr;
    if (!button || !button->Object().ActiveInHierarchy()) {
        Finish(1, item && item->IsMaxLevel() ? "the tractor is at its highest level already"
                                             : "the tractor's price button is not shown");
        return;
    }
    const auto* rect = button->Object().GetComponent<engine::RectTransform>();
    // In this phase _tapped means that the figures before the purchase are recorded. They are
    // taken once, before the first touch, so a tap that spans several frames cannot overwrite them
    // with values from after the purchase.
    if (!_tapped) {
        IUser& user = _game.Container().Resolve<IUser>();
        _levelBefore = user.GetUpgradeLevel(MachineType::Tractor);
        _moneyBefore = user.Money().Value();
        const UpgradeMachineConfig* config =
            _game.Container().Resolve<UpgradeSettings>().GetUpgradeMachineConfig(MachineType::Tractor);
        _price = config ? config->GetPerkLevelConfig(_levelBefore + 1).PriceData.IntegerCount() : 0;
    }
    if (!rect || !_thumb.Tap(input, *rect)) {
        _tapped = true;
        return;
    }
    const engine::Text* level = item->LvlLabel();
    const UICurrencyElement* price = button->CurrencyElement();
    Say("tapped the tractor's price " +
        (price && price->CurrencyLabel() ? price->CurrencyLabel()->GetText() : "") + " (" +
        (level ? level->GetText() : "") + "); " + std::to_string(_moneyBefore) + " money in the wallet");
    _phase = Phase::CheckStored;
}

// Judges the save once, on the call after the tap: a mismatch fails the run and is not tried
// again.
void UpgradeBot::CheckStored() {
    Storage& storage = _game.Container().Resolve<Storage>();
    const std::optional<std::string> text = storage.Store().GetText(UserStorageData::FullTypeName);
    if (!text) {
        Finish(1, "no wallet is stored");
        return;
    }
    const auto stored = engine::ReadRecord<UserStorageData>(engine::ParseJson(*text), "");
    const auto found = stored.MachineUpgrades.find(MachineType::Tractor);
    // A machine with no entry in the save counts as level 0.
    const int level = found == stored.MachineUpgrades.end() ? 0 : found->second;
    const std::int64_t paid = _moneyBefore - stored.MoneyCount;
    // With level 2, 500 money and a price of 120 before the tap, only a stored level 3 and 380
    // money pass. Money earned in between would make the sum paid differ and fail the check too.
    if (level != _levelBefore + 1 || paid != _price) {
        Finish(1, "stored tractor level " + std::to_string(level) + " (was " + std::to_string(_levelBefore) +
                      ") and " + std::to_string(paid) + " money paid instead of " + std::to_string(_price));
        return;
    }
    Finish(0, "tractor upgraded to level " + std::to_string(level) + " for " + std::to_string(paid) +
                  " money, as stored; " + std::to_string(stored.MoneyCount) + " money left");
}

} // namespace furrow::autoplay
