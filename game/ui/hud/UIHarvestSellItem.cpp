/*
 * Sells some or all of one carried crop. The slider's value is the only record of the number
 * chosen: its changes drive the texts and the button colour, and a click reads it back for Sell,
 * which takes the crops and pays the money. Setup comes first, because it ties the row to a crop
 * and copies the config that holds the price. The number carried is read from the player's store
 * at each use, so the row keeps no count that could go stale.
 */
#include "game/ui/hud/UIHarvestSellItem.h"

#include "engine/core/SceneObject.h"
#include "game/fields/IHarvestBackpack.h"
#include "game/machines/PlayerController.h"
#include "game/profile/IUser.h"
#include "game/profile/RewardItem.h"
#include "game/support/AudioManager.h"
#include "game/ui/AnnouncerController.h"
#include "game/ui/hud/HarvestIcon.h"

#include <algorithm>
#include <string>

namespace furrow {

void UIHarvestSellItem::Describe(engine::ContentFields<UIHarvestSellItem>& fields) {
    fields.Field("_harvestImage", &UIHarvestSellItem::_harvestImage);
    fields.Field("_harvestCountLabel", &UIHarvestSellItem::_harvestCountLabel);
    fields.Field("_moneyCountLabel", &UIHarvestSellItem::_moneyCountLabel);
    fields.Field("_slider", &UIHarvestSellItem::_slider);
    fields.Field("_sellButton", &UIHarvestSellItem::_sellButton);
    fields.Field("_sellButtonImage", &UIHarvestSellItem::_sellButtonImage);
    fields.Field("_default", &UIHarvestSellItem::_default);
    fields.Field("_grayscale", &UIHarvestSellItem::_grayscale);
}

void UIHarvestSellItem::Construct(GlobalData& globalData, HarvestSettings& harvestSettings, IUser& user,
                                  AudioManager* audioManager, AnnouncerController* announcerController) {
    _audioManager = audioManager;
    _announcerController = announcerController;
    _globalData = &globalData;
    _harvestSettings = &harvestSettings;
    _user = &user;
}

void UIHarvestSellItem::Awake() {
    if (engine::Slider* slider = _slider.Get())
        _sliderChanged = slider->OnValueChanged().Subscribe([this](float value) { OnSliderChanged(value); });
    if (engine::Button* button = _sellButton.Get())
        _sellClicked = button->OnClick().Subscribe([this] { SellChosen(); });
}

IHarvestBackpack* UIHarvestSellItem::PlayerStore() const {
    PlayerController* player = _globalData ? _globalData->PlayerController().Value().Get() : nullptr;
    return player ? player->HarvestBackpack() : nullptr;
}

std::int32_t UIHarvestSellItem::HarvestCount() const {
    const IHarvestBackpack* store = PlayerStore();
    return store ? store->GetCount(_harvestType) : 0;
}

// Judged by the colour on the image and not by the count; false without an image.
bool UIHarvestSellItem::IsSellGrey() const {
    const engine::UiImage* image = _sellButtonImage.Get();
    return image && image->Color() == _grayscale;
}

void UIHarvestSellItem::Setup(furrow::HarvestType harvestType) {
    Object().SetActive(true);
    _harvestType = harvestType;
    const HarvestConfig* config = _harvestSettings ? _harvestSettings->GetConfig(harvestType) : nullptr;
    // A copy, so the row keeps its price without holding on to the settings' entry. A crop with no
    // config gets the default one under its own type.
    _config = config ? *config : HarvestConfig();
    _config.Type = harvestType;
    _iconName = HarvestIcon::Show(_harvestImage.Get(), _harvestSettings, harvestType);
    if (engine::UiImage* image = _sellButtonImage.Get())
        image->SetColor(_grayscale);
    // The maximum comes before the value, so the half below is set against this crop's range and
    // not the last one's.
    Refresh();
    engine::Slider* slider = _slider.Get();
    if (!slider)
        return;
    // Five crops ask for 2.5, and the casts to a whole number drop the fraction, so a slider
    // holding 2.5 shows and sells 2.
    slider->SetValue(static_cast<float>(HarvestCount()) * 0.5f);
    // Called directly because the price may differ from the last crop's even when the slider's
    // value does not change.
    UpdateTexts(static_cast<std::int32_t>(slider->Value()));
}

void UIHarvestSellItem::Refresh() {
    if (engine::Slider* slider = _slider.Get())
        slider->SetMaxValue(static_cast<float>(HarvestCount()));
}

void UIHarvestSellItem::Hide() {
    Object().SetActive(false);
}

void UIHarvestSellItem::UpdateTexts(std::int32_t count) {
    if (engine::Text* label = _harvestCountLabel.Get())
        label->SetText(std::to_string(count));
    // Widened before multiplying: 70000 crops at 40000 each make 2800000000, past the 32-bit limit
    // of 2147483647.
    if (engine::Text* label = _moneyCountLabel.Get())
        label->SetText(std::to_string(static_cast<std::int64_t>(count) * _config.SellingPrice));
    // Only the colour changes here; a click on a grey button still reaches Sell, which returns for
    // a count of 0.
    if (engine::UiImage* image = _sellButtonImage.Get())
        image->SetColor(count < 1 ? _grayscale : _default);
}

void UIHarvestSellItem::SellChosen() {
    if (const engine::Slider* slider = _slider.Get())
        Sell(static_cast<std::int32_t>(slider->Value()));
}

void UIHarvestSellItem::Sell(std::int32_t count) {
    // Never more than is carried: the slider's maximum is only refreshed with the wallet, and taking
    // more than the store holds would throw in the middle of a sale.
    count = std::min(count, HarvestCount());
    // Also covers a missing player or store: HarvestCount is then 0, so the store fetched below is
    // not null.
    if (count <= 0)
        return;
    IHarvestBackpack* store = PlayerStore();
    // Taken before the money is paid, so a throw here leaves no reward behind.
    store->Get(_harvestType, count);
    const std::int32_t money = count * _config.SellingPrice;
    if (_user)
        _user->ClaimReward(RewardItem(RewardType::Money, money));
    if (money > 0)
        if (PlayerController* player = !_globalData ? nullptr : _globalData->PlayerController().Value().Get())
            (_sharedTally ? *_sharedTally : _ownTally)
                .Add(_announcerController, RewardType::Money, player->GetTransform().Position(), money);
    // One tick per sale until coins fly into the counter one portion at a time.
    if (_audioManager)
        _audioManager->Play2DSound(SoundType::Coin);
    // Back to nothing chosen, so a second click does not sell the same number again.
    if (engine::Slider* slider = _slider.Get())
        slider->SetValue(0);
}

} // namespace furrow
