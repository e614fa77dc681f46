/*
 * Turns a PriceData into one of several looks on a button. Setup stops any earlier ad wait,
 * switches the groups, then fills in the amount or starts WaitForAdAsync, which swaps the two ad
 * looks through ShowAdReady. Setup may be called again at any time with another price.
 */
#include "game/ui/hud/UICurrencyElement.h"

#include "game/frame/CalculateHelper.h"
#include "game/profile/IUser.h"
#include "game/services/IAdvertisingService.h"
#include "game/ui/hud/CurrencySettings.h"
#include "game/ui/hud/HarvestIcon.h"

namespace furrow {

namespace {
// Parts that were not authored are skipped, so a button may leave out looks it does not use.
void ShowPriceGroup(const engine::Handle<engine::SceneObject>& object, bool isActive) {
    if (engine::SceneObject* target = object.Get())
        target->SetActive(isActive);
}
} // namespace

void UICurrencyElement::Describe(engine::ContentFields<UICurrencyElement>& fields) {
    fields.Field("_backgroundImage", &UICurrencyElement::_backgroundImage);
    fields.Field("_currencyGroup", &UICurrencyElement::_currencyGroup).Required();
    fields.Field("_currencyLabel", &UICurrencyElement::_currencyLabel).Required();
    fields.Field("_currencyImage", &UICurrencyElement::_currencyImage);
    fields.Field("_adsGroup", &UICurrencyElement::_adsGroup);
    fields.Field("_adsUnavailable", &UICurrencyElement::_adsUnavailable);
    fields.Field("_adsAvailable", &UICurrencyElement::_adsAvailable);
    fields.Field("_freeGroup", &UICurrencyElement::_freeGroup);
    fields.Field("_lockedGroup", &UICurrencyElement::_lockedGroup);
}

void UICurrencyElement::Setup(PriceData priceData) {
    _priceData = priceData;
    Object().SetActive(true);
    const CurrencyType type = priceData.Type();
    const CurrencyConfig* config = _currencySettings ? _currencySettings->GetConfig(type) : nullptr;
    engine::UiImage* background = _backgroundImage.Get();
    if (background && config)
        background->SetColor(config->ButtonIcon);
    // Each group is set by its own comparison, so a new price also hides the group that an earlier
    // Setup had shown.
    ShowPriceGroup(_currencyGroup, type == CurrencyType::Money);
    ShowPriceGroup(_freeGroup, type == CurrencyType::Free);
    ShowPriceGroup(_adsGroup, type == CurrencyType::Ads);
    ShowPriceGroup(_lockedGroup, type == CurrencyType::Locked);
    // Without this, a wait left from an earlier ad price could still change the ad look after the
    // element has moved on to another price.
    _token.Stop();
    if (type == CurrencyType::Money || type == CurrencyType::Gem) {
        if (engine::UiImage* image = _currencyImage.Get(); image && config)
            HarvestIcon::ShowDrawing(*image, config->Icon);
        if (engine::Text* label = _currencyLabel.Get())
            label->SetText(CalculateHelper::FormatNumber(priceData.Count()));
        // With 149 coins a price of 150 is unaffordable; with exactly 150 it is not. Without a
        // user the price never turns grey.
        const bool isUnaffordable = _user && priceData.Count() > static_cast<float>(_user->Money().Value());
        // Must follow the currency's own colour set above, which would otherwise overwrite the
        // grey.
        if (background && _currencySettings && isUnaffordable)
            background->SetColor(_currencySettings->GrayIcon);
    } else if (type == CurrencyType::Ads) {
        _token = engine::StartRoutine(
            *this, [this](engine::CancellationToken token) { return WaitForAdAsync(token); });
        // An element set up while hidden starts no wait; it shows what is true now.
        if (!_token)
            ShowAdReady(_advertisingService && _advertisingService->IsRewardedAvailable());
    }
}

bool UICurrencyElement::IsGrey() const {
    const engine::UiImage* background = _backgroundImage.Get();
    // Judged by colour alone, so a currency whose own background equals GrayIcon would also count
    // as grey.
    return background && _currencySettings && background->Color() == _currencySettings->GrayIcon;
}

void UICurrencyElement::ShowAdReady(bool isReady) {
    ShowPriceGroup(_adsUnavailable, !isReady);
    ShowPriceGroup(_adsAvailable, isReady);
}

engine::Task<> UICurrencyElement::WaitForAdAsync(engine::CancellationToken token) {
    auto isReady = [this] { return _advertisingService && _advertisingService->IsRewardedAvailable(); };
    if (isReady()) {
        ShowAdReady(true);
        co_return;
    }
    ShowAdReady(false);
    // Readiness is not watched after this wait ends; if the ad is lost later, the look stays until
    // the next Setup.
    co_await engine::WaitUntil(isReady, token);
    ShowAdReady(true);
}

} // namespace furrow
