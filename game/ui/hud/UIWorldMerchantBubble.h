// game/ui/UIWorldMerchantBubble: the bubble over the merchant showing the crops it buys, one icon slot
// per crop; the bubble is a world button the merchant sets up to open its popup. A process-wide service
// made hidden at start-up; the merchant moves it over itself while the player is near. Main thread.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/fields/HarvestSettings.h"
#include "game/frame/HarvestType.h"
#include "game/frame/ServiceBehaviour.h"
#include "game/ui/WorldButton.h"

#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace furrow {

class UIWorldMerchantBubble : public ServiceBehaviour<UIWorldMerchantBubble> {
public:
    UIWorldMerchantBubble() = default;

    void Construct(HarvestSettings& harvestSettings) { _harvestSettings = &harvestSettings; }

    // Shows the bubble over `target` with one icon per crop of `harvests` (as many as there are slots).
    void Setup(engine::Transform& target, const std::vector<HarvestType>& harvests);
    void Hide() {
        _target = nullptr;
        Object().SetActive(false);
    }

    // Null when the template has none.
    WorldButton* Button() const { return _button.Get(); }
    bool IsShown() const { return Object().ActiveSelf(); }
    // The icon names the slots show, shown slots only.
    const std::vector<std::string>& ShownIcons() const { return _shownIcons; }

    void SetImages(std::vector<engine::UiImage*> images) {
        _images.clear();
        for (engine::UiImage* image : images)
            _images.push_back(WeakRef(image));
    }

    static void Describe(engine::ContentFields<UIWorldMerchantBubble>& fields) {
        fields.Field("_offset", &UIWorldMerchantBubble::_offset);
        fields.Field("_images", &UIWorldMerchantBubble::_images);
        fields.Field("_button", &UIWorldMerchantBubble::_button);
    }

protected:
    void Init() override {
        ServiceBehaviour::Init();
        Hide();
    }
    // The camera moves every frame: the bubble keeps itself on screen.
    void LateUpdate() override;

private:
    void Place();

    engine::Vec3 _offset{0.0f};
    engine::Handle<engine::SceneObject> _target;
    std::vector<engine::Handle<engine::UiImage>> _images;
    engine::Handle<WorldButton> _button;
    HarvestSettings* _harvestSettings = nullptr;
    std::vector<std::string> _shownIcons;
};

} // namespace furrow
