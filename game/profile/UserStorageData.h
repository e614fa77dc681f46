// The wallet's record: money and upgrade levels, keyed by value names in the document.
#pragma once

#include "game/frame/AttachmentUpgradeType.h"
#include "game/frame/MachineType.h"
#include "game/profile/StorageData.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace furrow {

// Holds the balance and both level maps as plain values. Describe is the one list of stored
// fields: Self is a template parameter, so the same list serves a const record and a mutable one.
// Clamp holds the numbers to a floor of zero and returns the list it passed along to each check.
class UserStorageData final : public StorageRecord<UserStorageData> {
public:
    static constexpr std::string_view FullTypeName = "Project.Meta.UserStorageData";

    std::int32_t MoneyCount = 5000;
    std::map<MachineType, std::int32_t> MachineUpgrades;
    std::map<AttachmentUpgradeType, std::int32_t> AttachmentUpgrades;

    std::vector<std::string> Clamp() override {
        std::vector<std::string> changed;
        ClampAtLeast(MoneyCount, 0, "MoneyCount", changed);
        // There is no upper limit here. A key without an enum name is passed as
        // "MachineUpgrades.?" instead of failing.
        for (auto& [type, level] : MachineUpgrades)
            ClampAtLeast(level, 0, "MachineUpgrades." + std::string(engine::EnumName(type).value_or("?")),
                         changed);
        for (auto& [type, level] : AttachmentUpgrades)
            ClampAtLeast(level, 0, "AttachmentUpgrades." + std::string(engine::EnumName(type).value_or("?")),
                         changed);
        return changed;
    }

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("MoneyCount", self.MoneyCount);
        fields.Field("MachineUpgrades", self.MachineUpgrades);
        fields.Field("AttachmentUpgrades", self.AttachmentUpgrades);
    }
};

} // namespace furrow
