/*
 * Keeps a pool of announcers for floating texts and projects world points through the current
 * level's camera. An announcer is free while it is inactive: ShowAnnouncer sets up the first such
 * one, and FixedUpdate refreshes those that are active. Both projections go through GameCamera,
 * which caches the level's controller in a weak handle.
 */
#include "game/ui/InGameUISystem.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/frame/GlobalData.h"
#include "game/support/PoolTemplate.h"
#include "game/ui/CameraController.h"

#include <stdexcept>

namespace furrow {

void InGameUISystem::Construct(CameraController* cameraController, GlobalData& globalData) {
    _cameraController = WeakRef(cameraController);
    globalData.SetInGameUISystem(WeakRef(this));
}

void InGameUISystem::Awake() {
    CreateAnnouncers();
}

void InGameUISystem::CreateAnnouncers() {
    // The first slot stands for the whole pool: once it is filled, later calls return here.
    // ShowAnnouncer calls this again, so a template that was not valid at Awake gets another
    // chance.
    if (_announcers[0])
        return;
    const PoolTemplate source =
        _announcerPrototype ? PoolTemplate(*_announcerPrototype) : PoolTemplate(_uiAnnouncerTemplate);
    if (!source.IsValid())
        return;
    for (auto& slot : _announcers) {
        engine::SceneObject& made = source.Instantiate(Scenes(), Object(), nullptr);
        UIAnnouncer* announcer = made.GetComponent<UIAnnouncer>();
        if (!announcer)
            throw std::logic_error("InGameUISystem: " + source.Name() + " has no UIAnnouncer");
        // Inactive means free to ShowAnnouncer, so a copy enters the pool switched off.
        made.SetActive(false);
        slot = WeakRef(announcer);
    }
}

void InGameUISystem::FixedUpdate() {
    for (const auto& slot : _announcers)
        if (UIAnnouncer* announcer = slot.Get(); announcer && announcer->IsActive())
            announcer->Refresh();
}

UIAnnouncer* InGameUISystem::ShowAnnouncer(engine::Vec3 position, const std::string& text,
                                           engine::Rgba color) {
    CreateAnnouncers();
    for (const auto& slot : _announcers)
        if (UIAnnouncer* announcer = slot.Get(); announcer && !announcer->IsActive()) {
            announcer->Setup(*this, position, text, color);
            return announcer;
        }
    return nullptr;
}

const engine::Camera* InGameUISystem::GameCamera() const {
    // A handle whose level has gone reads as empty, which starts a new search; while no controller
    // is found, each call searches again.
    if (!_cameraController)
        if (engine::Scene* level = Scenes().ActiveScene())
            _cameraController = WeakRef(level->FindComponent<CameraController>());
    return _cameraController ? _cameraController->Camera() : nullptr;
}

engine::Vec2 InGameUISystem::GetViewportPosition(engine::Vec3 worldPosition) const {
    const engine::Camera* camera = GameCamera();
    return camera ? engine::Vec2(camera->WorldToViewportPoint(worldPosition)) : engine::Vec2(0.5f);
}

engine::Vec3 InGameUISystem::GetScreenPosition(engine::Vec3 worldPosition) const {
    const engine::Camera* camera = GameCamera();
    return camera ? camera->WorldToScreenPoint(worldPosition) : engine::Vec3(0.0f);
}

} // namespace furrow
