/*
 * Shows a converter's recipe, stock and progress in a bar that follows it on screen. The world
 * widget makes the rows once in Init, then Setup places the bar, binds it to a converter and
 * refreshes it whenever the store reports an added harvest. Progress reaches the fill image
 * through a separate subscription held by the bar. Rows match recipe inputs by index, so Setup and
 * Refresh have to walk them in the same order.
 */
#include "game/ui/hud/UIWorldConverterBar.h"

#include "engine/core/Transform.h"
#include "game/support/PoolTemplate.h"
#include "game/ui/WorldPanels.h"
#include "game/ui/hud/HarvestIcon.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <stdexcept>

namespace furrow {

// ---------------------------------------------------------------- one ingredient

void UIConverterHarvestItem::Setup(HarvestType harvestType) {
    // Refresh hides rows a shorter recipe does not use, so a row has to be shown again here.
    Object().SetActive(true);
    HarvestIcon::Show(_image.Get(), _harvestSettings, harvestType);
}

void UIConverterHarvestItem::Refresh(int current, int max) {
    // Kept in the field too, so Text answers even without a label.
    _text = std::to_string(current) + "/" + std::to_string(max);
    if (engine::Text* label = _countLabel.Get())
        label->SetText(_text);
}

const std::string& UIConverterHarvestItem::Text() const {
    return _text;
}

// ---------------------------------------------------------------- the bar

void UIConverterBar::Preload() {
    // A prototype given through SetParts wins over the template from the content.
    const PoolTemplate source = _itemPrototype ? PoolTemplate(*_itemPrototype) : PoolTemplate(_itemTemplate);
    if (!_items.empty() || !source.IsValid())
        return;
    engine::SceneObject* parent = _parent ? _parent.Get() : &Object();
    for (int i = 0; i < MaxHarvests; ++i) {
        engine::SceneObject& made = source.Instantiate(Object().Scenes(), *parent, _diContainer);
        UIConverterHarvestItem* item = made.GetComponent<UIConverterHarvestItem>();
        if (!item)
            throw std::logic_error("UIConverterBar: " + source.Name() + " has no UIConverterHarvestItem");
        item->Hide();
        _items.push_back(WeakRef(item));
    }
}

void UIConverterBar::Setup(IConverter& converter) {
    _converter = &converter;
    const RecipeConfig& recipe = converter.RecipeConfig();
    HarvestIcon::Show(_image.Get(), _harvestSettings, recipe.Output.HarvestType);
    if (engine::Text* name = _harvestNameLabel.Get())
        name->SetText(HarvestIcon::Name(_harvestSettings, recipe.Output.HarvestType));
    // Only shows the rows this recipe needs; those left from a longer one are hidden by the
    // Refresh that follows.
    for (size_t i = 0; i < recipe.Input.size() && i < _items.size(); ++i)
        if (UIConverterHarvestItem* item = _items[i].Get())
            item->Setup(recipe.Input[i].HarvestType);
    // Otherwise the previous converter's progress would go on moving the same fill image.
    _container.FreeAllSubscribers();
    _container.Subscribe(converter.Progress(), [this](float progress) {
        if (engine::UiImage* fill = _progressImage.Get())
            fill->SetFillAmount(progress);
    });
}

void UIConverterBar::Refresh() {
    const IHarvestBackpack* store = _converter ? _converter->ConverterStore() : nullptr;
    if (!store)
        return;
    const RecipeConfig& recipe = _converter->RecipeConfig();
    int batches = INT_MAX;
    // The scarcest ingredient decides. With needs of 2 and 3 and a stock of 7 and 6, the batches
    // are 3 and 2, so the bar shows x2. The max keeps a count of 0 from dividing by zero.
    for (const auto& input : recipe.Input)
        batches = std::min(batches, store->GetCount(input.HarvestType) / std::max(1, input.Count));
    size_t next = 0;
    for (; next < recipe.Input.size() && next < _items.size(); ++next)
        if (UIConverterHarvestItem* item = _items[next].Get()) {
            const auto& input = recipe.Input[next];
            // What is left beyond the complete batches: in that example 7 - 2*2 gives "3/2" and 6
            // - 2*3 gives "0/3".
            item->Refresh(store->GetCount(input.HarvestType) - batches * input.Count, input.Count);
        }
    for (; next < _items.size(); ++next)
        if (UIConverterHarvestItem* item = _items[next].Get())
            item->Hide();
    if (engine::Text* label = _countLabel.Get()) {
        // Formatted in place: GCC's release build warns on the concatenated temporary.
        char text[16];
        // Sixteen bytes hold any 32-bit int: the longest text is 12 characters plus the
        // terminator.
        std::snprintf(text, sizeof text, "x%d", batches);
        label->SetText(text);
    }
}

// ---------------------------------------------------------------- the world widget

void UIWorldConverterBar::Init() {
    ServiceBehaviour::Init();
    if (UIConverterBar* bar = _converterBar.Get())
        bar->Preload();
    Hide();
}

void UIWorldConverterBar::Setup(IConverter& converter) {
    _converter = &converter;
    // Shown before the bar is set up, because the bar drops its progress subscription whenever it
    // is disabled.
    Object().SetActive(true);
    Place();
    UIConverterBar* bar = _converterBar.Get();
    if (!bar)
        return;
    bar->Setup(converter);
    bar->Refresh();
    // Frees the former store's subscription, so only the current converter's store refreshes the
    // bar.
    _container.FreeAllSubscribers();
    if (IHarvestBackpack* store = converter.ConverterStore())
        _container.Subscribe(store->CollectedHarvests().ObserveAdd(), [bar](const auto&) { bar->Refresh(); });
}

// Over the converter, slid sideways when the camera would cut it at the screen's edge.
void UIWorldConverterBar::Place() {
    WorldPanels::StandAt(*this, _converter->ConverterTransform().Position() + _offset);
}

void UIWorldConverterBar::LateUpdate() {
    // Place reads the converter without a test of its own, so a hidden bar has to be skipped here.
    if (_converter)
        Place();
}

void UIWorldConverterBar::Hide() {
    _container.FreeAllSubscribers();
    // Cleared so that LateUpdate no longer touches a converter that may be about to go.
    _converter = nullptr;
    Object().SetActive(false);
}

} // namespace furrow
