// The wallet and upgrade levels, as every other subsystem sees them.
#pragma once

#include "engine/reactive/Event.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/reactive/ReactiveProperty.h"
#include "game/frame/AttachmentUpgradeType.h"
#include "game/frame/CurrencyType.h"
#include "game/frame/MachineType.h"
#include "game/profile/RewardItem.h"

#include <vector>

namespace furrow {

class IUser {
public:
    virtual ~IUser() = default;

    // Raised after every spend and every reward with the currency and the positive amount.
    virtual const engine::EventStream<CurrencyType, int>& CurrencyChanged() const = 0;
    virtual const engine::ReadOnlyReactiveProperty<int>& Money() const = 0;
    // Level per machine / attachment size; an absent key is level 0.
    virtual const engine::ReadOnlyReactiveDictionary<MachineType, int>& MachineUpgrades() const = 0;
    virtual const engine::ReadOnlyReactiveDictionary<AttachmentUpgradeType, int>&
    AttachmentUpgrades() const = 0;
    // The balance of a currency; only Money has one (others throw "Not found CurrencyType - <name>").
    virtual engine::ReactiveProperty<int>& GetCurrencyProperty(CurrencyType type) = 0;
    // Money: balance >= count. Every other currency: true without a test.
    virtual bool CanPurchase(CurrencyType type, int count) const = 0;
    // Pays without a lower bound (the balance may go negative).
    virtual void SpendCurrency(CurrencyType type, int count) = 0;
    virtual void ClaimReward(const std::vector<RewardItem>& rewards) = 0;
    virtual void ClaimReward(const RewardItem& reward) = 0;
    virtual void Upgrade(AttachmentUpgradeType type) = 0;
    virtual int GetUpgradeLevel(AttachmentUpgradeType type) const = 0;
    virtual void Upgrade(MachineType type) = 0;
    virtual int GetUpgradeLevel(MachineType type) const = 0;
};

} // namespace furrow
