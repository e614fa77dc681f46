// One land plot's persisted state: price, what has been paid into it, the stage its field was last in.
#pragma once

#include "engine/json/JsonFields.h"
#include "game/frame/EnumContent.h"
#include "game/frame/SowingStateType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace furrow {

class LandPlotConfig {
public:
    static constexpr std::int32_t UnknownPrice = -1;

    LandPlotConfig(std::int32_t index, std::int32_t purchasePrice)
        : LandPlotConfig(index, purchasePrice, 0, std::nullopt) {}
    LandPlotConfig(std::int32_t index, std::int32_t purchasePrice, std::int32_t donatedCount,
                   std::optional<::furrow::SowingStateType> sowingStateType)
        : _index(index), _purchasePrice(purchasePrice), _donatedCount(donatedCount),
          _sowingStateType(sowingStateType) {}

    std::int32_t Index() const { return _index; }
    std::int32_t PurchasePrice() const { return _purchasePrice; }
    std::int32_t DonatedCount() const { return _donatedCount; }
    std::optional<::furrow::SowingStateType> SowingStateType() const { return _sowingStateType; }
    bool IsPurchased() const { return _donatedCount >= _purchasePrice; }

    bool operator==(const LandPlotConfig&) const = default;

    // Called on records read from a stored document.
    void ClampStored(std::size_t position, std::vector<std::string>& changed) {
        if (_donatedCount >= 0)
            return;
        changed.push_back("PlantingFieldConfigs[" + std::to_string(position) + "].DonatedCount " +
                          std::to_string(_donatedCount) + " read as 0");
        _donatedCount = 0;
    }

private:
    friend class LevelData;
    friend struct engine::JsonAccess;

    // The reader starts from what the JSON constructor gives absent members: zeros and no stage, but no
    // price (Prepare reads a missing price as the authored one, never as free).
    LandPlotConfig() = default;

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("Index", self._index);
        fields.Field("PurchasePrice", self._purchasePrice);
        fields.Field("DonatedCount", self._donatedCount);
        fields.Field("SowingStateType", self._sowingStateType);
        fields.Computed("IsPurchased", self.IsPurchased());
    }

    std::int32_t _index = 0;
    std::int32_t _purchasePrice = UnknownPrice;
    std::int32_t _donatedCount = 0;
    std::optional<::furrow::SowingStateType> _sowingStateType;
};

} // namespace furrow
