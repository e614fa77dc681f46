// game/ui/MerchantPopup: the merchant's trade screen — one row per crop the merchant buys (at most
// five), each selling from the player's store, and a sell-all button, grey while there is nothing to
// sell. The rows' sales count up in one "+N" over the player. Opened by the merchant with the crops it buys
// under UIKeys::MerchantHarvestTypesData. Main thread.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/frame/HarvestType.h"
#include "game/ui/Window.h"
#include "game/ui/hud/UIHarvestSellItem.h"

#include <vector>

namespace furrow {

class MerchantPopup final : public Window {
public:
    static constexpr int MaxHarvestSellItemCount = 5;

    MerchantPopup() = default;

    bool IsPopup() const override { return true; }

    void Construct(IUser& user, UISystem& uiSystem, engine::Container& diContainer);

    // Hides the popup and makes its five rows.
    void Preload() override;

    const std::vector<HarvestType>& HarvestTypes() const { return _harvestType; }
    const std::vector<engine::Handle<UIHarvestSellItem>>& SellItems() const { return _sellItems; }
    engine::Button* SellAllButton() const { return _sellAllButton.Get(); }
    bool IsSellAllGrey() const;

    static void Describe(engine::ContentFields<MerchantPopup>& fields);

protected:
    void Awake() override;
    void OnShow() override;
    void Refresh() override;

private:
    void SellAll();

    engine::Handle<engine::Button> _sellAllButton;
    engine::Handle<engine::UiImage> _sellAllButtonImage;
    engine::Rgba _default{1, 1, 1, 1};
    engine::Rgba _grayscale{0.6f, 0.6f, 0.6f, 1};
    engine::TemplateRef _harvestSellItemTemplate;
    engine::Handle<engine::SceneObject> _parent;
    std::vector<HarvestType> _harvestType;
    engine::Container* _diContainer = nullptr;
    std::vector<engine::Handle<UIHarvestSellItem>> _sellItems;
    AnnouncerTally _saleTally; // the rows' "+N": a sell-all counts up in one text
    engine::Subscription _sellAllClicked;
};

} // namespace furrow
