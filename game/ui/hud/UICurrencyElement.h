// game/ui/hud/UICurrencyElement: the price on a button — the amount with its currency's icon (on a grey
// background when the player cannot afford it), or the free, advertisement or locked look. An
// advertisement price shows whether a rewarded ad is ready and swaps the look within a frame of one
// becoming ready. Main thread; the wait for an ad runs on the frame update while the element is active.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/task/TaskScheduler.h"
#include "engine/ui/Graphic.h"
#include "game/frame/PriceData.h"

namespace furrow {

class CurrencySettings;
class IAdvertisingService;
class IUser;

class UICurrencyElement : public engine::Component {
public:
    UICurrencyElement() = default;

    void Construct(IAdvertisingService& advertisingService, CurrencySettings& currencySettings, IUser& user) {
        _advertisingService = &advertisingService;
        _currencySettings = &currencySettings;
        _user = &user;
    }

    // Shows `priceData` in the look of its currency.
    void Setup(PriceData priceData);

    const PriceData& Price() const { return _priceData; }
    // The background is the grey of an unaffordable price.
    bool IsGrey() const;
    engine::Text* CurrencyLabel() const { return _currencyLabel.Get(); }
    engine::SceneObject* CurrencyGroup() const { return _currencyGroup.Get(); }
    engine::SceneObject* AdsGroup() const { return _adsGroup.Get(); }
    engine::SceneObject* AdsAvailable() const { return _adsAvailable.Get(); }
    engine::SceneObject* AdsUnavailable() const { return _adsUnavailable.Get(); }
    engine::SceneObject* FreeGroup() const { return _freeGroup.Get(); }
    engine::SceneObject* LockedGroup() const { return _lockedGroup.Get(); }

    static void Describe(engine::ContentFields<UICurrencyElement>& fields);

private:
    engine::Task<> WaitForAdAsync(engine::CancellationToken token);
    void ShowAdReady(bool isReady);

    engine::Handle<engine::UiImage> _backgroundImage;
    engine::Handle<engine::SceneObject> _currencyGroup;
    engine::Handle<engine::Text> _currencyLabel;
    engine::Handle<engine::UiImage> _currencyImage;
    engine::Handle<engine::SceneObject> _adsGroup;
    engine::Handle<engine::SceneObject> _adsUnavailable;
    engine::Handle<engine::SceneObject> _adsAvailable;
    engine::Handle<engine::SceneObject> _freeGroup;
    engine::Handle<engine::SceneObject> _lockedGroup;
    PriceData _priceData;
    IAdvertisingService* _advertisingService = nullptr;
    engine::Routine _token; // the wait for an ad; stops when the element deactivates
    CurrencySettings* _currencySettings = nullptr;
    IUser* _user = nullptr;
};

} // namespace furrow
