/*
 * Makes a fixed set of sale rows once in Preload and reuses them at each showing. OnShow copies
 * the offered crops into _harvestType and ties row i to crop i; Refresh and SellAll then walk both
 * lists by that shared index and stop at the shorter one. The rows are held by weak handles, so
 * each use first checks that the row still exists.
 */
#include "game/ui/hud/MerchantPopup.h"

#include "engine/content/ContentFields.h"
#include "game/support/PoolTemplate.h"
#include "game/ui/UIKeys.h"

#include <stdexcept>

namespace furrow {

void MerchantPopup::Describe(engine::ContentFields<MerchantPopup>& fields) {
    fields.Inherit<Window>();
    fields.Field("_sellAllButton", &MerchantPopup::_sellAllButton);
    fields.Field("_sellAllButtonImage", &MerchantPopup::_sellAllButtonImage);
    fields.Field("_default", &MerchantPopup::_default);
    fields.Field("_grayscale", &MerchantPopup::_grayscale);
    fields.Field("_harvestSellItemTemplate", &MerchantPopup::_harvestSellItemTemplate).Required();
    fields.Field("_parent", &MerchantPopup::_parent);
}

void MerchantPopup::Construct(IUser& user, UISystem& uiSystem, engine::Container& diContainer) {
    Window::Construct(user, uiSystem);
    _diContainer = &diContainer;
}

void MerchantPopup::Preload() {
    Window::Preload();
    // Rows from an earlier call are kept, so a repeated Preload adds none. Without a template the
    // list stays empty and the loops over it do nothing.
    if (!_sellItems.empty() || !_harvestSellItemTemplate)
        return;
    engine::SceneObject* parent = _parent ? _parent.Get() : &Object();
    const PoolTemplate source(_harvestSellItemTemplate);
    for (int i = 0; i < MaxHarvestSellItemCount; ++i) {
        engine::SceneObject& made = source.Instantiate(Object().Scenes(), *parent, _diContainer);
        UIHarvestSellItem* item = made.GetComponent<UIHarvestSellItem>();
        if (!item)
            throw std::logic_error("MerchantPopup: " + source.Name() + " has no UIHarvestSellItem");
        item->Hide();
        item->ShareSaleTally(&_saleTally);
        _sellItems.push_back(WeakRef(item));
    }
}

void MerchantPopup::Awake() {
    Window::Awake();
    if (engine::Button* button = _sellAllButton.Get())
        _sellAllClicked = button->OnClick().Subscribe([this] { SellAll(); });
}

void MerchantPopup::OnShow() {
    Window::OnShow();
    _harvestType = GetDataValue<std::vector<HarvestType>>(UIKeys::MerchantHarvestTypesData, {});
    // With two crops offered, rows 0 and 1 are set up and rows 2 to 4 are hidden, which clears
    // crops left from an earlier showing. A sixth crop would get no row.
    for (size_t i = 0; i < _sellItems.size(); ++i)
        if (UIHarvestSellItem* item = _sellItems[i].Get()) {
            if (i < _harvestType.size())
                item->Setup(_harvestType[i]);
            else
                item->Hide();
        }
}

void MerchantPopup::Refresh() {
    std::int64_t total = 0;
    for (size_t i = 0; i < _harvestType.size() && i < _sellItems.size(); ++i)
        if (UIHarvestSellItem* item = _sellItems[i].Get()) {
            item->Refresh();
            total += item->HarvestCount();
        }
    // A total of 0 gives the grey tint and 1 or more the default one. Only the image colour
    // changes here; the button is not disabled.
    if (engine::UiImage* image = _sellAllButtonImage.Get())
        image->SetColor(total < 1 ? _grayscale : _default);
}

bool MerchantPopup::IsSellAllGrey() const {
    // The state is read back from the image colour, so it is false without an image and relies on
    // the two authored colours being different.
    const engine::UiImage* image = _sellAllButtonImage.Get();
    return image && image->Color() == _grayscale;
}

void MerchantPopup::SellAll() {
    for (size_t i = 0; i < _harvestType.size() && i < _sellItems.size(); ++i)
        if (UIHarvestSellItem* item = _sellItems[i].Get())
            item->SellAll();
}

} // namespace furrow
