// game/ui/hud/UICurrencyItem: one amount of the currency bar — a label with the formatted amount and a
// short pulse whenever the amount differs from the one shown last. UICurrencyCoinItem shows the money.
// Main thread; refreshed by the currency bar.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ui/SelfTweenController.h"

namespace furrow {

class IUser;

class UICurrencyItem : public engine::Component {
public:
    // Shows the item and writes the amount; pulses when it changed since the last refresh.
    void Refresh();
    void Hide();

    virtual int Count() const = 0;
    virtual void OnButtonClicked() = 0;

    engine::Text* MoneyLabel() const { return _moneyLabel.Get(); }
    void SetParts(engine::Button* button, engine::Text* moneyLabel, SelfTweenController* pulse) {
        _button = WeakRef(button);
        _moneyLabel = WeakRef(moneyLabel);
        _sequence = WeakRef(pulse);
    }

    static void Describe(engine::ContentFields<UICurrencyItem>& fields);

protected:
    UICurrencyItem() = default;

    void Awake() override;
    void Start() override;
    void OnDestroy() override { _clicked.Dispose(); }

    IUser* _user = nullptr;

private:
    engine::Handle<engine::Button> _button;
    engine::Handle<engine::Text> _moneyLabel;
    // The authored pulse: scale up and back, rewound and replayed on each change.
    engine::Handle<SelfTweenController> _sequence;
    int _count = 0;
    engine::Subscription _clicked;
};

class UICurrencyCoinItem final : public UICurrencyItem {
public:
    UICurrencyCoinItem() = default;

    void Construct(IUser& user) { _user = &user; }

    int Count() const override;
    void OnButtonClicked() override {}
};

} // namespace furrow
