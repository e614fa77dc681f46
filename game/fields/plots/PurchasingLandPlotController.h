// The camera show of new land: whenever a plot is bought, or a plot or area becomes buyable during play
// (after the tutorial), the camera swings to each of them in turn — bought plots first, _showTime seconds
// each — and then back to the player. Consecutive shows alternate between the rig's show shots, so the
// rig blends from one to the next. Events that arrive while a show runs join its queues.
// Lives in the level scene, on the parent of the level's plots. Main thread; waits in scaled game time
// on the frame update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/reactive/Subscription.h"
#include "engine/task/TaskScheduler.h"

#include <deque>
#include <vector>

namespace furrow {

class CameraController;
class GlobalData;
class IPurchasable;
class ITutorialData;
class ShowObjectConfig;

class PurchasingLandPlotController : public engine::Component {
public:
    // How long the camera stays on the player's machine or farmer after the last show.
    static constexpr float ReturnTime = 2.0f;
    static constexpr float StartDelay = 0.1f;

    PurchasingLandPlotController() = default;

    // The camera is optional: the level's rig may be built after this wakes; until one is injected the
    // level scene's own controller is looked up at the first show.
    void Construct(GlobalData& globalData, CameraController* cameraController, ITutorialData& tutorialData);

    bool IsShowing() const { return _isShowing; }
    // What waits to be shown, bought plots first.
    std::size_t QueuedCount() const { return _purchasedToShow.size() + _purchasablesToShow.size(); }
    const std::vector<IPurchasable*>& Purchasables() const { return _purchasables; }
    // What the camera shows now; null between shows and after the run.
    IPurchasable* Shown() const { return _shown; }

    static void Describe(engine::ContentFields<PurchasingLandPlotController>& fields) {
        fields.Field("_showTime", &PurchasingLandPlotController::_showTime);
    }

protected:
    // Collects the purchasables of the objects below.
    void Awake() override;
    void OnEnable() override;
    // A run stops with the controller; the next event starts a new one.
    void OnDisable() override;

private:
    void Enqueue(std::deque<IPurchasable*>& queue, IPurchasable& purchasable);
    engine::Task<> ShowAsync(engine::CancellationToken token);
    void ShowOne(IPurchasable& purchasable);
    void ReturnToPlayer();
    void FollowPlayer();
    CameraController* Camera();

    float _showTime = 2.5f;
    ShowObjectConfig* _showObjectConfig = nullptr;
    GlobalData* _globalData = nullptr;
    engine::Handle<CameraController> _cameraController;
    std::vector<IPurchasable*> _purchasables; // on objects below this one, so they live as long as it does
    std::deque<IPurchasable*> _purchasedToShow;
    std::deque<IPurchasable*> _purchasablesToShow;
    engine::Routine _token;
    bool _isShowing = false;
    IPurchasable* _shown = nullptr;
    ITutorialData* _tutorialData = nullptr;
    std::vector<engine::Subscription> _subscriptions;
};

} // namespace furrow
