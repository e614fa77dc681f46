// engine/ui/LayoutMath: the arithmetic of layout groups — children along a row or column sized from
// their minimum, preferred and flexible sizes, and cells of a grid — in the container's top-left space.
// Owns no components: the layout group components gather the inputs and write the results back.
// Pure; any thread, any phase.
#pragma once

#include "engine/base/Math.h"

#include <vector>

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Where the children sit as a block when they leave space free: x 0 left … 1 right, y 0 top … 1 bottom.
using ChildAlignment = Vec2;
namespace Alignments {
inline constexpr Vec2 UpperLeft{0.0f, 0.0f};
inline constexpr Vec2 UpperCenter{0.5f, 0.0f};
inline constexpr Vec2 MiddleCenter{0.5f, 0.5f};
inline constexpr Vec2 LowerCenter{0.5f, 1.0f};
} // namespace Alignments

// One child's wishes along one axis.
struct AxisSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
    float current = 0; // its size now (kept when the group does not control sizes)
};

struct AxisSettings {
    float paddingStart = 0; // left, or top
    float paddingEnd = 0;
    float spacing = 0;   // between children (main axis only)
    float alignment = 0; // 0 start … 1 end
    bool controlSize = false;
    bool forceExpand = false;
};

struct AxisPlacement {
    float position = 0; // from the container's start edge (left or top) to the child's start edge
    float size = 0;
};

// Children one after another along the axis (a row's x, a column's y).
std::vector<AxisPlacement> LayoutMainAxis(float containerSize, const AxisSettings& settings,
                                          const std::vector<AxisSizes>& children);
// Each child on its own across the axis (a row's y, a column's x).
std::vector<AxisPlacement> LayoutCrossAxis(float containerSize, const AxisSettings& settings,
                                           const std::vector<AxisSizes>& children);
// Both into `out` (refilled), for a layout pass that keeps its lists between frames.
void LayoutMainAxis(float containerSize, const AxisSettings& settings, const std::vector<AxisSizes>& children,
                    std::vector<AxisPlacement>& out);
void LayoutCrossAxis(float containerSize, const AxisSettings& settings,
                     const std::vector<AxisSizes>& children, std::vector<AxisPlacement>& out);
// The group's own minimum/preferred/flexible along the main axis (what a parent layout asks it).
AxisSizes MainAxisTotals(const AxisSettings& settings, const std::vector<AxisSizes>& children);

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
enum class GridStartAxis { Horizontal = 0, Vertical = 1 };

struct GridSettings {
    Padding padding;
    Vec2 cellSize{100.0f};
    Vec2 spacing{0.0f};
    GridStartAxis startAxis = GridStartAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    ChildAlignment alignment = Alignments::UpperLeft;
};

struct GridPlacement {
    Vec2 position{0.0f}; // from the container's top-left corner to the cell's top-left corner, y down
    int column = 0;
    int row = 0;
};

// Cells fill rows (or columns) from the top-left; the block of cells is aligned in the free space.
std::vector<GridPlacement> LayoutGrid(Vec2 containerSize, const GridSettings& settings, int childCount);
// The same into `out` (refilled), for a layout pass that keeps its lists between frames.
void LayoutGrid(Vec2 containerSize, const GridSettings& settings, int childCount,
                std::vector<GridPlacement>& out);

} // namespace engine
