/*
 * Holds the player's money and upgrade levels as observable values backed by a stored record.
 * Initialize loads the record, limits it to the catalogue, fills the observables and then
 * subscribes handlers that copy each change back and save it. Spending, rewards and upgrades
 * therefore change the observables and never touch the record themselves. Reload refills the same
 * observables, so those subscriptions stay attached.
 */
#include "game/profile/User.h"

#include "game/frame/CurrencyHelper.h"
#include "game/frame/NotFoundError.h"
#include "game/profile/Saturating.h"

#include "engine/base/Log.h"

#include <map>
#include <optional>
#include <string>

namespace furrow {

User::User()
    : _machineUpgrades(std::make_unique<engine::ReactiveDictionary<MachineType, int>>()),
      _attachmentUpgrades(std::make_unique<engine::ReactiveDictionary<AttachmentUpgradeType, int>>()) {}

void User::Construct(LoadStorageDataCommand::Factory& loadCommandFactory,
                     SaveStorageDataCommand::Factory& saveCommandFactory, IHapticService& hapticService,
                     RandomValueGenerator* random, IUpgradeCatalogue* catalogue) {
    StorageObject::Construct(loadCommandFactory, saveCommandFactory);
    _catalogue = catalogue;
    _hapticService = &hapticService;
    _random = random ? random : &_ownRandom;
}

engine::ReactiveProperty<int>& User::GetCurrencyProperty(CurrencyType type) {
    if (type != CurrencyType::Money)
        throw NotFoundError::For(type);
    return _money;
}

// Money is the one currency with a balance here; other types pass this check, yet
// GetCurrencyProperty throws for them.
bool User::CanPurchase(CurrencyType type, int count) const {
    return type != CurrencyType::Money || _money.Value() >= count;
}

void User::SpendCurrency(CurrencyType type, int count) {
    engine::ReactiveProperty<int>& balance = GetCurrencyProperty(type);
    // The count is widened before negation because -(-2147483648) does not fit in 32 bits. A
    // balance of 100 less 30 becomes 70.
    balance.Set(SaturatingAdd(balance.Value(), -static_cast<std::int64_t>(count)));
    // Raised after the balance is set, so listeners read the new value. It carries the requested
    // count even when the balance stopped at a limit.
    _currencyChanged.Invoke(type, count);
}

void User::ClaimReward(const std::vector<RewardItem>& rewards) {
    for (const RewardItem& reward : rewards)
        ClaimReward(reward);
}

void User::ClaimReward(const RewardItem& reward) {
    const CurrencyType currency = CurrencyHelper::GetCurrencyType(reward.GetRewardType());
    engine::ReactiveProperty<int>& balance = GetCurrencyProperty(currency);
    // Count takes a generator, so it is called once and the same amount goes to the balance and
    // the event. The fallback covers a reward claimed before Construct.
    const int amount = reward.Count(*(_random ? _random : &_ownRandom));
    balance.Set(SaturatingAdd(balance.Value(), amount));
    _currencyChanged.Invoke(currency, amount);
}

template <class UpgradeKey>
void User::Raise(engine::ReactiveDictionary<UpgradeKey, int>& dictionary, UpgradeKey type) {
    // The key is added at level 0 first so that the Set below replaces an existing entry; saving
    // hangs on replace events, not on additions. A first upgrade thus goes from 0 to 1.
    if (!dictionary.ContainsKey(type))
        dictionary.Add(type, 0);
    if (_hapticService)
        _hapticService->PlayPreset(HapticPreset::Selection);
    dictionary.Set(type, SaturatingAdd(dictionary.At(type), 1));
}

void User::Upgrade(AttachmentUpgradeType type) {
    Raise(*_attachmentUpgrades, type);
}

void User::Upgrade(MachineType type) {
    Raise(*_machineUpgrades, type);
}

// An upgrade never bought has no entry and reads as level 0; looking it up adds none.
int User::GetUpgradeLevel(AttachmentUpgradeType type) const {
    const int* level = _attachmentUpgrades->Find(type);
    return level ? *level : 0;
}

int User::GetUpgradeLevel(MachineType type) const {
    const int* level = _machineUpgrades->Find(type);
    return level ? *level : 0;
}

namespace {

// A stored level past the catalogue's last one (a hand edit, an update that shortened a table) is read as
// that last one.
template <class Key>
void HoldToCatalogue(std::map<Key, std::int32_t>& levels, const IUpgradeCatalogue& catalogue) {
    for (auto& [type, level] : levels) {
        // No maximum means the catalogue sets no limit for this type, so the level stays. With a
        // maximum of 10, a stored 12 becomes 10 and a stored 7 is kept.
        const std::optional<int> max = catalogue.MaxLevel(type);
        if (!max || level <= *max)
            continue;
        engine::LogWarning("profile: upgrade " + std::string(engine::EnumName(type).value_or("?")) +
                           " level " + std::to_string(level) + " is past the catalogue; read as " +
                           std::to_string(*max));
        level = *max;
    }
}

} // namespace

// Changes the record in place, so it has to run after loading and before the levels are copied
// into the dictionaries. Without a catalogue the levels stay as loaded.
void User::HoldRecordToCatalogue() {
    UserStorageData& record = *ConcreteData();
    if (_catalogue) {
        HoldToCatalogue(record.MachineUpgrades, *_catalogue);
        HoldToCatalogue(record.AttachmentUpgrades, *_catalogue);
    }
}

void User::Initialize() {
    Load();
    HoldRecordToCatalogue();
    UserStorageData& record = *ConcreteData();
    _money.Set(record.MoneyCount);
    // This replaces the dictionaries made in the constructor, so references or subscriptions to
    // those must not be carried past Initialize.
    _machineUpgrades = std::make_unique<engine::ReactiveDictionary<MachineType, int>>(
        std::map<MachineType, int>(record.MachineUpgrades.begin(), record.MachineUpgrades.end()));
    _attachmentUpgrades = std::make_unique<engine::ReactiveDictionary<AttachmentUpgradeType, int>>(
        std::map<AttachmentUpgradeType, int>(record.AttachmentUpgrades.begin(),
                                             record.AttachmentUpgrades.end()));

    // The record is looked up on every change: a later Load may have replaced it.
    _container.Subscribe(_money, [this](const int& value) {
        ConcreteData()->MoneyCount = value;
        Save();
    });
    // Subscribed after the new dictionaries exist, since the handlers must be attached to the ones
    // Upgrade will change.
    _container.Subscribe(_machineUpgrades->ObserveReplace(),
                         [this](const engine::DictionaryReplaceEvent<MachineType, int>& change) {
                             ConcreteData()->MachineUpgrades[change.Key] = change.NewValue;
                             Save();
                         });
    _container.Subscribe(_attachmentUpgrades->ObserveReplace(),
                         [this](const engine::DictionaryReplaceEvent<AttachmentUpgradeType, int>& change) {
                             ConcreteData()->AttachmentUpgrades[change.Key] = change.NewValue;
                             Save();
                         });
}

void User::Reload() {
    LoadAfresh();
    HoldRecordToCatalogue();
    const UserStorageData& record = *ConcreteData();
    _money.Set(record.MoneyCount);
    // Cleared and refilled rather than replaced, because the handlers from Initialize are bound to
    // this dictionary object.
    _machineUpgrades->Clear();
    for (const auto& [type, level] : record.MachineUpgrades)
        _machineUpgrades->Add(type, level);
    _attachmentUpgrades->Clear();
    for (const auto& [type, level] : record.AttachmentUpgrades)
        _attachmentUpgrades->Add(type, level);
    // Refilling the dictionaries raises no replace handler, so this save is what writes levels
    // lowered by the catalogue.
    Save();
}

void User::Dispose() {
    Save();
}

} // namespace furrow
