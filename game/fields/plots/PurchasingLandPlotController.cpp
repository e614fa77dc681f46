/*
 * Queues bought and newly offered land, and plays the queues as one camera run. Events enter
 * through Enqueue, which starts ShowAsync unless a run is going; that run empties both queues,
 * returns the camera to the player and then ends. _isShowing keeps a second run from starting
 * beside the first. Camera is asked again at each step, because the rig may appear or go away
 * during a run.
 */
#include "game/fields/plots/PurchasingLandPlotController.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/fields/plots/IPurchasable.h"
#include "game/frame/GlobalData.h"
#include "game/machines/PlayerController.h"
#include "game/profile/ITutorialData.h"
#include "game/ui/CameraController.h"
#include "game/ui/CameraStates.h"

namespace furrow {

void PurchasingLandPlotController::Construct(GlobalData& globalData, CameraController* cameraController,
                                             ITutorialData& tutorialData) {
    _globalData = &globalData;
    _cameraController = WeakRef(cameraController);
    _tutorialData = &tutorialData;
}

// Hidden ones too: whether a plot is already hidden when this wakes depends only on which of the level's
// objects woke first, and a hidden plot is exactly one that may be offered later.
void PurchasingLandPlotController::Awake() {
    _purchasables = Object().GetComponentsInChildren<IPurchasable>(true);
}

void PurchasingLandPlotController::OnEnable() {
    for (IPurchasable* purchasable : _purchasables) {
        // The handlers capture this, so the subscriptions are held only while the component is
        // enabled; OnDisable drops them.
        _subscriptions.push_back(purchasable->Purchased().Subscribe(
            [this](IPurchasable& bought) { Enqueue(_purchasedToShow, bought); }));
        _subscriptions.push_back(purchasable->AvailabilityChanged().Subscribe(
            [this](IPurchasable& offered) { Enqueue(_purchasablesToShow, offered); }));
    }
}

void PurchasingLandPlotController::OnDisable() {
    _subscriptions.clear();
    _token.Stop();
    // Cleared by hand: a stopped run does not reach its own last line, and a flag left true would
    // make Enqueue wait for a run that no longer exists.
    _isShowing = false;
}

CameraController* PurchasingLandPlotController::Camera() {
    if (!_cameraController)
        _cameraController = WeakRef(Object().GetScene().FindComponent<CameraController>());
    CameraController* camera = _cameraController.Get();
    // A rig that is being destroyed counts as none, so callers need only a null check.
    return camera && !camera->IsDestroying() ? camera : nullptr;
}

// Before the tutorial is over the tutorial points the camera itself: events then are dropped, not kept.
void PurchasingLandPlotController::Enqueue(std::deque<IPurchasable*>& queue, IPurchasable& purchasable) {
    if (!_tutorialData || !_tutorialData->IsCompleted())
        return;
    queue.push_back(&purchasable);
    if (_isShowing)
        return;
    _token =
        engine::StartRoutine(*this, [this](engine::CancellationToken token) { return ShowAsync(token); });
    // Set from the routine itself: if none was started, the flag stays false and the next event
    // tries again.
    _isShowing = static_cast<bool>(_token);
}

engine::Task<> PurchasingLandPlotController::ShowAsync(engine::CancellationToken token) {
    _showObjectConfig = nullptr;
    // An earlier run may have been stopped with a shot still taken, so all shots are freed first.
    if (CameraController* camera = Camera())
        for (ShowObjectConfig& config : camera->ShowObjectConfigs())
            config.Toggle(true);
    co_await engine::Delay(StartDelay, token);
    for (;;) {
        // Chosen afresh on every pass: if X is on show, Y is waiting as an offer and Z is bought
        // meanwhile, Z comes next and Y after it.
        std::deque<IPurchasable*>& queue = !_purchasedToShow.empty() ? _purchasedToShow : _purchasablesToShow;
        if (queue.empty())
            break;
        IPurchasable* next = queue.front();
        queue.pop_front();
        ShowOne(*next);
        co_await engine::Delay(_showTime, token);
    }
    _shown = nullptr;
    ReturnToPlayer();
    // The shots keep their last target while the camera moves away, and only then are they set to
    // follow the player.
    co_await engine::Delay(ReturnTime, token);
    FollowPlayer();
    _isShowing = false;
}

void PurchasingLandPlotController::ShowOne(IPurchasable& purchasable) {
    // Set even without a camera; the run then still waits out _showTime for each entry.
    _shown = &purchasable;
    CameraController* camera = Camera();
    if (!camera)
        return;
    ShowObjectConfig* taken = nullptr;
    for (ShowObjectConfig& config : camera->ShowObjectConfigs())
        if (config.IsAvailable()) {
            taken = &config;
            break;
        }
    if (taken) {
        if (engine::VirtualCamera* shot = taken->ShowObjectCamera.Get())
            shot->SetFollow(&purchasable.ShowTransform().Object());
        const int state = engine::AnimatorHash(taken->AnimatorState);
        camera->ResetState(state);
        camera->ChangeState(state);
        taken->Toggle(false);
    }
    // The previous shot is freed only after the new one is picked, so the same shot is not taken
    // twice in a row. With shots A and B, the first show takes A, the second takes B and frees A,
    // and the third takes A again.
    if (_showObjectConfig)
        _showObjectConfig->Toggle(true);
    _showObjectConfig = taken;
}

void PurchasingLandPlotController::ReturnToPlayer() {
    CameraController* camera = Camera();
    if (!camera)
        return;
    camera->ResetState(CameraStates::ShowObjectCamera);
    const PlayerController* player = _globalData ? _globalData->PlayerController().Value().Get() : nullptr;
    const ICharacterState* body = player ? player->CharacterController().CurrentState().Value() : nullptr;
    // Without a player or a current state this is false, and the character camera is used.
    const bool isMachine = body && body->CharacterControllerType() == CharacterControllerType::Machine;
    camera->ChangeState(isMachine ? CameraStates::IdleTractorCamera : CameraStates::IdleCharacterCamera);
}

void PurchasingLandPlotController::FollowPlayer() {
    CameraController* camera = Camera();
    PlayerController* player = _globalData ? _globalData->PlayerController().Value().Get() : nullptr;
    if (!camera || !player)
        return;
    for (ShowObjectConfig& config : camera->ShowObjectConfigs())
        if (engine::VirtualCamera* shot = config.ShowObjectCamera.Get())
            shot->SetFollow(&player->Object());
}

} // namespace furrow
