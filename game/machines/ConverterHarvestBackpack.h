// A converter's store: any amount of input, the product only up to the recipe's capacity.
#pragma once

#include "game/machines/HarvestBackpack.h"

#include <cstdint>

namespace furrow {

class ConverterHarvestBackpack final : public HarvestBackpack {
public:
    // The product and its cap come from the converter's recipe, which is authored and never changes
    // while the converter lives; taking the two values keeps this folder free of the buildings.
    ConverterHarvestBackpack(engine::Transform* transform, HarvestType outputType, std::int32_t capacity)
        : HarvestBackpack(transform), _outputType(outputType), _capacity(capacity) {}

    bool CanCollect(HarvestType type) const override {
        return type != _outputType || GetCount(_outputType) < _capacity;
    }

    HarvestType OutputType() const { return _outputType; }
    std::int32_t Capacity() const { return _capacity; }

private:
    HarvestType _outputType;
    std::int32_t _capacity;
};

} // namespace furrow
