// The progress record: the index of the current level (one level is one in-game day).
#pragma once

#include "game/profile/StorageData.h"

#include <cstdint>
#include <string_view>

namespace furrow {

class ProgressDataStorageData final : public StorageRecord<ProgressDataStorageData> {
public:
    static constexpr std::string_view FullTypeName = "Project.Meta.ProgressData.ProgressDataStorageData";

    std::int32_t LevelIndex = 0;

    std::vector<std::string> Clamp() override {
        std::vector<std::string> changed;
        ClampAtLeast(LevelIndex, 0, "LevelIndex", changed);
        return changed;
    }

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("LevelIndex", self.LevelIndex);
    }
};

} // namespace furrow
