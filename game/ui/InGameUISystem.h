// game/ui/InGameUISystem: the bridge between the world and the screen — where a world position appears to
// the game camera, as a viewport point or in screen pixels — and the floating texts over the world: a
// fixed pool of MaxAnnouncerCount announcers made once, the free ones handed out, a request with none
// free dropped. Registers itself in GlobalData, where crop fruit and rewards find it.
// Lives with the interface, which outlives the levels, so the camera it projects with is the current
// level's: the one it was given, or else the one the active scene holds. Main thread; any phase.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/frame/GlobalData.h"
#include "game/ui/CameraController.h"
#include "game/ui/UIAnnouncer.h"

#include <array>
#include <string>

namespace furrow {

class InGameUISystem : public engine::Component {
public:
    static constexpr int MaxAnnouncerCount = 10;

    InGameUISystem() = default;

    // Registers the system in GlobalData. Without a camera controller bound (the interface loads before
    // any level) the level's own is found when first needed.
    void Construct(CameraController* cameraController, GlobalData& globalData);

    // 0..1 across the game camera's view from the top-left, as widgets that follow the world place
    // themselves (RectTransformExtensions::SetViewportPosition).
    engine::Vec2 GetViewportPosition(engine::Vec3 worldPosition) const;
    // Pixels from the top-left (y down) and the depth, as the harvest icons start their flight.
    engine::Vec3 GetScreenPosition(engine::Vec3 worldPosition) const;

    // A floating text at a world point, on the first free announcer (returned); dropped (null) when all
    // are in use.
    UIAnnouncer* ShowAnnouncer(engine::Vec3 position, const std::string& text, engine::Rgba color);
    const std::array<engine::Handle<UIAnnouncer>, MaxAnnouncerCount>& Announcers() const {
        return _announcers;
    }
    // Tests build the announcer in code; it is copied like the authored template.
    void SetAnnouncerPrototype(engine::SceneObject* prototype) {
        _announcerPrototype = prototype ? prototype->Weak() : engine::Handle<engine::SceneObject>();
    }

    static void Describe(engine::ContentFields<InGameUISystem>& fields) {
        fields.Field("_uiAnnouncerTemplate", &InGameUISystem::_uiAnnouncerTemplate);
    }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    const engine::Camera* GameCamera() const;
    void CreateAnnouncers();

    engine::TemplateRef _uiAnnouncerTemplate;
    engine::Handle<engine::SceneObject> _announcerPrototype;
    std::array<engine::Handle<UIAnnouncer>, MaxAnnouncerCount> _announcers;

    // Weak: it goes with its level, and the next level's is looked up once.
    mutable engine::Handle<CameraController> _cameraController;
};

} // namespace furrow
