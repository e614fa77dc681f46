/*
 * Shows an amount supplied by the subclass through Count and remembers it in _count, so that
 * Refresh can tell a real change from a repeated call.
 */
#include "game/ui/hud/UICurrencyItem.h"

#include "engine/core/SceneObject.h"
#include "game/frame/CalculateHelper.h"
#include "game/profile/IUser.h"

namespace furrow {

void UICurrencyItem::Describe(engine::ContentFields<UICurrencyItem>& fields) {
    fields.Field("_button", &UICurrencyItem::_button);
    fields.Field("_moneyLabel", &UICurrencyItem::_moneyLabel).Required();
    fields.Field("_sequence", &UICurrencyItem::_sequence);
}

// The amount at creation is the one the label already stands for: the first refresh does not pulse.
void UICurrencyItem::Awake() {
    _count = Count();
    if (engine::Text* label = _moneyLabel.Get())
        label->SetText(CalculateHelper::FormatNumber(_count));
}

void UICurrencyItem::Start() {
    if (engine::Button* button = _button.Get())
        _clicked = button->OnClick().Subscribe([this] { OnButtonClicked(); });
}

void UICurrencyItem::Refresh() {
    Object().SetActive(true);
    const int value = Count();
    // Written even when the amount is unchanged; only the pulse below depends on a difference.
    if (engine::Text* label = _moneyLabel.Get())
        label->SetText(CalculateHelper::FormatNumber(value));
    if (value == _count)
        return;
    _count = value;
    if (SelfTweenController* pulse = _sequence.Get()) {
        // Rewinds a pulse that may still be running, so quick changes each start it from the
        // beginning.
        pulse->Reset();
        pulse->Play();
    }
}

void UICurrencyItem::Hide() {
    Object().SetActive(false);
}

int UICurrencyCoinItem::Count() const {
    // Without a user the amount is 0, so if Awake ran before Construct, the first refresh with
    // money would pulse.
    return _user ? _user->Money().Value() : 0;
}

} // namespace furrow
