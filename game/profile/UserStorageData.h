// The wallet's record: money and upgrade levels, keyed by value names in the document.
#pragma once

#include "game/frame/AttachmentUpgradeType.h"
#include "game/frame/MachineType.h"
#include "game/profile/StorageData.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace furrow {

class UserStorageData final : public StorageRecord<UserStorageData> {
public:
    static constexpr std::string_view FullTypeName = "Project.Meta.UserStorageData";

    std::int32_t MoneyCount = 5000;
    std::map<MachineType, std::int32_t> MachineUpgrades;
    std::map<AttachmentUpgradeType, std::int32_t> AttachmentUpgrades;

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("MoneyCount", self.MoneyCount);
        fields.Field("MachineUpgrades", self.MachineUpgrades);
        fields.Field("AttachmentUpgrades", self.AttachmentUpgrades);
    }
};

} // namespace furrow
