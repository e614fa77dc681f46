// The steps of the first-play guide, saved as numbers. There is no step 6.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

// Numbers the guide's steps and pairs each number with a text name through EnumTable. The values
// are written out, so a step can be added without shifting the numbers already in saves.
enum class TutorialStep : std::int32_t {
    Start = 0,
    BuyField = 1,
    PlantingLand = 2,
    IrrigatingLand = 3,
    CollectHarvest = 4,
    HandOverHarvest = 5,
    // Comes straight after 5: the value 6 has no enumerator here and no row in the table below.
    UpgradeMachine = 7,
    FinishInteract = 8,
    Finish = 100, // the tutorial is complete
};

template <>
struct EnumTable<TutorialStep> {
    static constexpr std::string_view TypeName = "TutorialStep";
    // A row's position is not its step's value: UpgradeMachine is at index 6 with value 7.
    static constexpr std::array Entries{
        EnumEntry<TutorialStep>{TutorialStep::Start, "Start"},
        EnumEntry<TutorialStep>{TutorialStep::BuyField, "BuyField"},
        EnumEntry<TutorialStep>{TutorialStep::PlantingLand, "PlantingLand"},
        EnumEntry<TutorialStep>{TutorialStep::IrrigatingLand, "IrrigatingLand"},
        EnumEntry<TutorialStep>{TutorialStep::CollectHarvest, "CollectHarvest"},
        EnumEntry<TutorialStep>{TutorialStep::HandOverHarvest, "HandOverHarvest"},
        EnumEntry<TutorialStep>{TutorialStep::UpgradeMachine, "UpgradeMachine"},
        EnumEntry<TutorialStep>{TutorialStep::FinishInteract, "FinishInteract"},
        EnumEntry<TutorialStep>{TutorialStep::Finish, "Finish"},
    };
};

} // namespace furrow
