// game/ui/UIHarvestSellItem: one row of the merchant popup — a crop's icon, a slider choosing how many
// of the crops the player carries to sell, the number chosen, the money it brings and a sell button,
// grey while nothing is chosen. Main thread; the slider and the button arrive before the frame's update.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/fields/HarvestConfig.h"
#include "game/fields/HarvestSettings.h"
#include "game/frame/GlobalData.h"
#include "game/frame/HarvestType.h"
#include "game/ui/AnnouncerTally.h"

#include <cstdint>
#include <string>

namespace furrow {

class AnnouncerController;
class AudioManager;
class IHarvestBackpack;
class IUser;

class UIHarvestSellItem : public engine::Component {
public:
    UIHarvestSellItem() = default;

    void Construct(GlobalData& globalData, HarvestSettings& harvestSettings, IUser& user,
                   AudioManager* audioManager, AnnouncerController* announcerController);

    // Shows the row for `harvestType` with the slider at half the crops carried.
    void Setup(furrow::HarvestType harvestType);
    // The slider's maximum follows the crops carried.
    void Refresh();
    void Hide();
    // Sells every crop of the row's kind the player carries.
    void SellAll() { Sell(HarvestCount()); }
    // The "+N" the row's sales add to, shared by the rows of one popup so that a sell-all or quick sales
    // count up in one text; the row's own without one. `tally` outlives the row.
    void ShareSaleTally(AnnouncerTally* tally) { _sharedTally = tally; }

    // Crops of the row's kind in the player's store; 0 without a player.
    std::int32_t HarvestCount() const;
    furrow::HarvestType HarvestType() const { return _harvestType; }
    engine::Slider* Slider() const { return _slider.Get(); }
    engine::Button* SellButton() const { return _sellButton.Get(); }
    const std::string& IconName() const { return _iconName; }
    bool IsSellGrey() const;

    static void Describe(engine::ContentFields<UIHarvestSellItem>& fields);

protected:
    // Listens to the slider and the sell button for the row's whole life.
    void Awake() override;

private:
    IHarvestBackpack* PlayerStore() const;
    void UpdateTexts(std::int32_t count);
    void OnSliderChanged(float value) { UpdateTexts(static_cast<std::int32_t>(value)); }
    void SellChosen();
    void Sell(std::int32_t count);

    engine::Handle<engine::UiImage> _harvestImage;
    engine::Handle<engine::Text> _harvestCountLabel;
    engine::Handle<engine::Text> _moneyCountLabel;
    engine::Handle<engine::Slider> _slider;
    engine::Handle<engine::Button> _sellButton;
    engine::Handle<engine::UiImage> _sellButtonImage;
    engine::Rgba _default{1, 1, 1, 1};
    engine::Rgba _grayscale{0.6f, 0.6f, 0.6f, 1};
    furrow::HarvestType _harvestType = furrow::HarvestType::Wheat;
    HarvestConfig _config;
    std::string _iconName;
    GlobalData* _globalData = nullptr;
    HarvestSettings* _harvestSettings = nullptr;
    IUser* _user = nullptr;
    AudioManager* _audioManager = nullptr;               // the coin of a sale
    AnnouncerController* _announcerController = nullptr; // "+{0}" over the player for a sale
    AnnouncerTally _ownTally;
    AnnouncerTally* _sharedTally = nullptr;
    engine::Subscription _sliderChanged;
    engine::Subscription _sellClicked;
};

} // namespace furrow
