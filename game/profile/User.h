// The player's wallet and upgrade record; writes its document after every change of money or a level.
#pragma once

#include "engine/di/Lifecycle.h"
#include "game/frame/IUpgradeCatalogue.h"
#include "game/profile/IUser.h"
#include "game/profile/StorageObject.h"
#include "game/profile/UserStorageData.h"
#include "game/services/IHapticService.h"
#include "game/support/RandomValueGenerator.h"
#include "game/support/SubscribersContainer.h"

#include <memory>

namespace furrow {

class User final : public StorageObject<UserStorageData>,
                   public IUser,
                   public engine::IInitializable,
                   public engine::IDisposable {
public:
    User();

    // `random` draws ranged rewards; without one bound, the user keeps a generator of its own.
    void Construct(LoadStorageDataCommand::Factory& loadCommandFactory,
                   SaveStorageDataCommand::Factory& saveCommandFactory, IHapticService& hapticService,
                   RandomValueGenerator* random, IUpgradeCatalogue* catalogue = nullptr);

    // ---- IUser
    const engine::EventStream<CurrencyType, int>& CurrencyChanged() const override {
        return _currencyChanged;
    }
    const engine::ReadOnlyReactiveProperty<int>& Money() const override { return _money; }
    const engine::ReadOnlyReactiveDictionary<MachineType, int>& MachineUpgrades() const override {
        return *_machineUpgrades;
    }
    const engine::ReadOnlyReactiveDictionary<AttachmentUpgradeType, int>&
    AttachmentUpgrades() const override {
        return *_attachmentUpgrades;
    }
    engine::ReactiveProperty<int>& GetCurrencyProperty(CurrencyType type) override;
    bool CanPurchase(CurrencyType type, int count) const override;
    void SpendCurrency(CurrencyType type, int count) override;
    void ClaimReward(const std::vector<RewardItem>& rewards) override;
    void ClaimReward(const RewardItem& reward) override;
    void Upgrade(AttachmentUpgradeType type) override;
    int GetUpgradeLevel(AttachmentUpgradeType type) const override;
    void Upgrade(MachineType type) override;
    int GetUpgradeLevel(MachineType type) const override;

    // ---- lifecycle
    void Initialize() override;
    void Dispose() override;
    // Reads the document again and brings the money and the upgrade levels to it in place, so their
    // observers hear of it (after a wipe: a fresh wallet).
    void Reload();

private:
    void HoldRecordToCatalogue();
    template <class UpgradeKey>
    void Raise(engine::ReactiveDictionary<UpgradeKey, int>& dictionary, UpgradeKey type);

    SubscribersContainer _container;
    engine::ReactiveProperty<int> _money{0};
    std::unique_ptr<engine::ReactiveDictionary<MachineType, int>> _machineUpgrades;
    std::unique_ptr<engine::ReactiveDictionary<AttachmentUpgradeType, int>> _attachmentUpgrades;
    IHapticService* _hapticService = nullptr;
    RandomValueGenerator* _random = nullptr;
    IUpgradeCatalogue* _catalogue = nullptr; // levels are held to it at loading, when there is one
    RandomValueGenerator _ownRandom;
    engine::Event<CurrencyType, int> _currencyChanged;
};

} // namespace furrow
