/*
 * Turns a player's stay in the purchase area into a run of small payments. Entering starts a
 * PayAsync run under a token; leaving or destroying the area cancels that token, and portions
 * already paid stand. Each portion goes from the wallet to the level data, and the label is then
 * redrawn from the level data, which holds the paid amount.
 */
#include "game/fields/plots/PurchaseLandPlotArea.h"

#include "game/fields/plots/LandPlot.h"
#include "game/fields/plots/LandPlotSettings.h"
#include "game/frame/CalculateHelper.h"
#include "game/frame/ILevelData.h"
#include "game/profile/IUser.h"
#include "game/profile/Storage.h"
#include "game/support/AudioManager.h"

#include <algorithm>
#include <cmath>

namespace furrow {

int PurchaseLandPlotArea::Remaining() const {
    const LandPlot* plot = _landPlot.Get();
    if (!plot || !_levelData || plot->Index() < 0)
        return 0;
    // A plot paid beyond its price leaves 0, not a negative number.
    const LandPlotConfig& record = _levelData->GetLandPlotConfig(plot->Index());
    return std::max(0, record.PurchasePrice() - record.DonatedCount());
}

void PurchaseLandPlotArea::Start() {
    PurchaseArea::Start();
    RefreshPrice();
}

void PurchaseLandPlotArea::OnDestroy() {
    // Cancelled before the base class tears down, since the payment lambda uses this object's
    // members.
    AsyncTokenUtil::CancelToken(_purchaseToken);
    PurchaseArea::OnDestroy();
}

void PurchaseLandPlotArea::RefreshPrice() {
    if (engine::Text* label = _priceLabel.Get())
        label->SetText(CalculateHelper::FormatNumber(Remaining()));
}

void PurchaseLandPlotArea::OnInteracted(PlayerController&) {
    engine::CancellationToken token = AsyncTokenUtil::RefreshToken(_purchaseToken);
    PayAsync(token).Forget();
}

void PurchaseLandPlotArea::OnInteractionExit(PlayerController&) {
    AsyncTokenUtil::CancelToken(_purchaseToken);
}

engine::Task<> PurchaseLandPlotArea::PayAsync(engine::CancellationToken token) {
    LandPlot* plot = _landPlot.Get();
    if (!plot || !_user || !_levelData || !_landPlotSettings || plot->Index() < 0)
        co_return;
    // `this` outlives the run: destroying the area cancels it (OnDestroy).
    const int index = plot->Index();
    const CurrencyType currency = plot->GetUnlockConfig().PriceData.Type();
    const int balance = std::max(0, _user->GetCurrencyProperty(currency).Value());
    // Fixed for the whole run: with 100 left to pay and 60 in the wallet, the run aims at 60.
    const int expected = std::min(Remaining(), balance);
    int already = 0;
    co_await AsyncExtensions::Lerp(
        [&](float p) {
            // The curve may overshoot or end above 1, and the wallet may have been spent from meanwhile:
            // a portion never takes more than is left of the price or of the balance.
            const int donate = std::clamp(static_cast<int>(static_cast<double>(expected) * p), 0, expected);
            // The curve gives a running total, so only the difference is paid: at p = 0.5 of 60
            // the total is 30, and with 20 already paid this portion is 10. A curve that dips
            // makes it negative, and nothing is paid or refunded.
            const int amount = std::min(
                {donate - already, Remaining(), std::max(0, _user->GetCurrencyProperty(currency).Value())});
            if (amount <= 0)
                return;
            const Storage::Group portion(_storage);
            _user->SpendCurrency(currency, amount);
            already += amount;
            if (_audioManager)
                _audioManager->Play2DSound(SoundType::Coin);
            // Read before paying, so the purchase sound plays only for the portion that completes
            // the price.
            const bool wasPurchased = _levelData->IsLandPlotPurchased(index);
            _levelData->TryPurchaseLandPlot(index, amount);
            RefreshPrice();
            if (!wasPurchased && _levelData->IsLandPlotPurchased(index) && _audioManager)
                _audioManager->Play2DSound(SoundType::Purchase);
        },
        _landPlotSettings->PurchaseTime, &_landPlotSettings->PurchaseCurve, token,
        engine::Timing::FixedUpdate);
}

} // namespace furrow
