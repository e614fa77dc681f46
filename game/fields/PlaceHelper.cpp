/*
 * Turns a running item index into a grid offset by splitting it into layer, row and column with
 * integer division, holding no state.
 */
#include "game/fields/PlaceHelper.h"

#include <cstdint>

namespace furrow {

engine::Vec3 PlaceHelper::GetPosition(int count, int rowCount, int lineCount, engine::Vec3 offset) {
    if (rowCount < 1 || lineCount < 1)
        return engine::Vec3(0.0f);
    // Wide enough that two authored sizes cannot overflow the layer size.
    const std::int64_t layerSize = static_cast<std::int64_t>(rowCount) * lineCount;
    // With 2 rows of 3, item 7 gives layer 1, remainder 1, row 0, column 1.
    const std::int64_t layer = count / layerSize;
    const std::int64_t k = count % layerSize;
    const std::int64_t row = k / lineCount;
    const std::int64_t column = k % lineCount;
    return {offset.x * static_cast<float>(column), offset.y * static_cast<float>(layer),
            offset.z * static_cast<float>(row)};
}

} // namespace furrow
