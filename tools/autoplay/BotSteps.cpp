/*
 * Gives the bots their shared queries on the running game and two pieces of acting that span
 * several frames. The queries look the game's objects up afresh on each call and keep nothing. The
 * acting steps, closing the popup and following a route, do one frame's work per call and leave
 * their progress with the caller, in `tapped` and in the Route. A bot therefore calls them once a
 * frame until the result says they are finished.
 */
#include "tools/autoplay/BotSteps.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "game/fields/Field.h"
#include "game/fields/plots/LandPlot.h"
#include "game/fields/plots/LandPlotController.h"
#include "game/fields/plots/PurchaseLandPlotArea.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/profile/IUser.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/MerchantPopup.h"
#include "tools/autoplay/Thumb.h"

namespace furrow::autoplay {

using engine::Vec2;
using engine::Vec3;

namespace {
// In ground units; a point counts as reached within this distance, as the player will hardly stop
// exactly on it.
constexpr float kRouteArrivedDistance = 0.35f;
} // namespace

double GameSeconds(Game& game) {
    return game.Loop().GetTime().time;
}

void Report(std::FILE* out, const std::string& line) {
    std::fprintf(out, "autoplay: %s\n", line.c_str());
    std::fflush(out);
}

Vec2 PlayerGround(Game& game) {
    const GlobalData* global = game.Container().TryResolve<GlobalData>();
    const PlayerController* player = global ? global->PlayerController().Value().Get() : nullptr;
    // The ground is the x-z plane, so the y of the returned Vec2 holds the world z.
    const Vec3 p = player ? player->GetTransform().Position() : Vec3(0);
    return {p.x, p.z};
}

std::int64_t WalletMoney(Game& game) {
    const IUser* user = game.Container().TryResolve<IUser>();
    return user ? user->Money().Value() : 0;
}

MerchantPopup* OpenMerchantPopup(Game& game) {
    UISystem* ui = game.Container().TryResolve<UISystem>();
    auto* popup = ui ? dynamic_cast<MerchantPopup*>(ui->Current()) : nullptr;
    return popup && popup->Object().ActiveInHierarchy() ? popup : nullptr;
}

PopupClosing CloseMerchantPopup(Game& game, Thumb& thumb, engine::Input& input, bool& tapped) {
    MerchantPopup* popup = OpenMerchantPopup(game);
    if (!popup)
        return PopupClosing::Closed;
    // Once the tap is made the popup may stay up for some frames; returning here keeps the bot
    // from tapping again. The caller must reset `tapped` before closing another popup.
    if (tapped)
        return PopupClosing::Closing;
    engine::SceneObject* close = popup->Object().Find("Panel/Close");
    const auto* rect = close ? close->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect)
        return PopupClosing::NoCloseButton;
    // While Tap returns false, the next call tries again.
    tapped = thumb.Tap(input, *rect);
    return PopupClosing::Closing;
}

LandPlot* PlotOnOffer(Game& game) {
    const LandPlotController* controller = game.Container().Resolve<GlobalData>().LandPlotController();
    if (!controller)
        return nullptr;
    for (const auto& handle : controller->LandPlots())
        if (LandPlot* plot = handle.Get(); plot && plot->Object().ActiveInHierarchy() && !plot->IsPurchased())
            return plot;
    return nullptr;
}

int PlotPriceLeft(const LandPlot& plot) {
    const LandPlotConfig& record = plot.LevelData()->GetLandPlotConfig(plot.Index());
    // A plot may be partly paid already: a price of 500 with 200 donated leaves 300.
    return record.PurchasePrice() - record.DonatedCount();
}

std::vector<Vec2> RouteToPlot(const LandPlot& plot) {
    auto* area = dynamic_cast<PurchaseLandPlotArea*>(plot.PurchaseArea());
    if (!area || !area->Object().ActiveInHierarchy())
        return {};
    // The target is the centre of the area's box, taken from local to world space, or the object's
    // own position when it has no box. For a target at x 6, z 24 the route is (0, 10), (0, 24),
    // (6, 24).
    Vec3 at = area->GetTransform().Position();
    if (const auto* box = area->Object().GetComponent<engine::BoxCollider>())
        at = area->GetTransform().TransformPoint(box->Center());
    return {{0, 10}, {0, at.z}, {at.x, at.z}};
}

bool PlotInPlay(const LandPlot& plot) {
    if (!plot.LevelData()->IsLandPlotPurchased(plot.Index()))
        return false;
    // A plot without a field is in play as soon as it is recorded as bought.
    const Field* field = plot.GetField();
    return !field || field->Object().ActiveInHierarchy();
}

bool Route::Follow(Thumb& thumb, engine::Input& input, Vec2 at) {
    // At most one point is passed per call, and steering goes on to the next at once. With points
    // (0, 10) and (0, 24) and the player at (0.2, 9.8), the distance is about 0.28, so the stick
    // already points along (-0.2, 14.2). An empty route ends on the first call.
    if (next < points.size() && glm::length(points[next] - at) < kRouteArrivedDistance)
        ++next;
    if (next >= points.size()) {
        thumb.Lift(input);
        return true;
    }
    thumb.Approach(input, points[next] - at);
    return false;
}

} // namespace furrow::autoplay
