// game/ui/hud/UIWorldConverterBar: the bar over a converter while the player is near — the product's
// icon and name, the batch's progress, how many complete batches the converter holds, and one row per
// ingredient with what it holds beyond those batches against what a batch needs. A process-wide
// service made hidden at start-up; the converter moves it over itself. Main thread.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Graphic.h"
#include "game/fields/HarvestSettings.h"
#include "game/frame/ServiceBehaviour.h"
#include "game/machines/IConverter.h"
#include "game/support/SubscribersContainer.h"

#include <string>
#include <vector>

namespace furrow {

// One ingredient row: its icon and "held/needed".
class UIConverterHarvestItem : public engine::Component {
public:
    static constexpr const char* Format = "{0}/{1}";

    UIConverterHarvestItem() = default;

    void Construct(HarvestSettings& harvestSettings) { _harvestSettings = &harvestSettings; }

    void Setup(HarvestType harvestType);
    void Refresh(int current, int max);
    void Hide() { Object().SetActive(false); }
    const std::string& Text() const;

    static void Describe(engine::ContentFields<UIConverterHarvestItem>& fields) {
        fields.Field("_image", &UIConverterHarvestItem::_image);
        fields.Field("_countLabel", &UIConverterHarvestItem::_countLabel);
    }

protected:
private:
    engine::Handle<engine::UiImage> _image;
    engine::Handle<engine::Text> _countLabel;
    HarvestSettings* _harvestSettings = nullptr;
    std::string _text;
};

// The bar itself: made once with five ingredient rows, set up for one converter at a time.
class UIConverterBar : public engine::Component {
public:
    static constexpr int MaxHarvests = 5;

    UIConverterBar() = default;

    void Construct(engine::Container& diContainer, HarvestSettings& harvestSettings) {
        _diContainer = &diContainer;
        _harvestSettings = &harvestSettings;
    }

    void Preload();
    void Setup(IConverter& converter);
    // Built in code (tests): rows are copied from `prototype` under `parent`.
    void SetParts(engine::SceneObject* prototype, engine::SceneObject* parent, engine::Text* countLabel) {
        _itemPrototype = prototype ? prototype->Weak() : nullptr;
        _parent = parent ? parent->Weak() : nullptr;
        _countLabel = WeakRef(countLabel);
    }
    void Refresh();

    const std::vector<engine::Handle<UIConverterHarvestItem>>& Items() const { return _items; }
    engine::Text* CountLabel() const { return _countLabel.Get(); }
    engine::UiImage* ProgressImage() const { return _progressImage.Get(); }

    static void Describe(engine::ContentFields<UIConverterBar>& fields) {
        fields.Field("_image", &UIConverterBar::_image);
        fields.Field("_harvestNameLabel", &UIConverterBar::_harvestNameLabel);
        fields.Field("_progressImage", &UIConverterBar::_progressImage);
        fields.Field("_countLabel", &UIConverterBar::_countLabel);
        fields.Field("_itemTemplate", &UIConverterBar::_itemTemplate);
        fields.Field("_parent", &UIConverterBar::_parent);
    }

protected:
    void OnDisable() override { _container.FreeAllSubscribers(); }

private:
    SubscribersContainer _container;
    engine::Handle<engine::UiImage> _image;
    engine::Handle<engine::Text> _harvestNameLabel;
    engine::Handle<engine::UiImage> _progressImage;
    engine::Handle<engine::Text> _countLabel;
    engine::TemplateRef _itemTemplate;
    engine::Handle<engine::SceneObject> _itemPrototype;
    engine::Handle<engine::SceneObject> _parent;
    engine::Container* _diContainer = nullptr;
    HarvestSettings* _harvestSettings = nullptr;
    std::vector<engine::Handle<UIConverterHarvestItem>> _items;
    IConverter* _converter = nullptr;
};

class UIWorldConverterBar : public ServiceBehaviour<UIWorldConverterBar> {
public:
    UIWorldConverterBar() = default;

    // Shows the bar over `converter` until Hide; `converter` must call Hide before it goes.
    void Setup(IConverter& converter);
    void Hide();

    bool IsShown() const { return Object().ActiveSelf(); }
    UIConverterBar* ConverterBar() const { return _converterBar.Get(); }

    static void Describe(engine::ContentFields<UIWorldConverterBar>& fields) {
        fields.Field("_converterBar", &UIWorldConverterBar::_converterBar).Required();
        fields.Field("_offset", &UIWorldConverterBar::_offset);
    }

protected:
    void Init() override;
    // The camera moves every frame: the bar keeps itself on screen.
    void LateUpdate() override;

private:
    void Place();

    SubscribersContainer _container;
    engine::Handle<UIConverterBar> _converterBar;
    engine::Vec3 _offset{0.0f};
    IConverter* _converter = nullptr;
};

} // namespace furrow
