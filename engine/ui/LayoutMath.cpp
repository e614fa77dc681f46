/*
 * Turns sizes and settings into positions without touching any component. Along the main axis,
 * children are first totalled, then given sizes between minimum and preferred, then a share of the
 * surplus, and finally laid end to end; across it, each child is sized and aligned alone. A grid
 * first settles its column and row counts, then aligns the whole block and steps through the
 * cells. The variants returning a vector forward to those filling `out`, so both give the same
 * numbers.
 */
#include "engine/ui/LayoutMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Force expand raises the weight to at least 1, so a child with 0 gets a share while one with 3
// keeps its 3.
float Flexible(const AxisSettings& s, const AxisSizes& c) {
    return s.forceExpand ? std::max(c.flexible, 1.0f) : c.flexible;
}

} // namespace

AxisSizes MainAxisTotals(const AxisSettings& settings, const std::vector<AxisSizes>& children) {
    AxisSizes total;
    float pad = settings.paddingStart + settings.paddingEnd;
    // The empty check matters because size() - 1 is unsigned and would wrap to a huge count.
    float gaps = children.empty() ? 0.0f : settings.spacing * static_cast<float>(children.size() - 1);
    total.min = total.preferred = pad + gaps;
    for (const auto& c : children) {
        float own = settings.controlSize ? c.min : c.current;
        // A preferred size below the minimum counts as the minimum. With padding and gaps of 15,
        // minimums 20 and 30 and preferred sizes 50 and 10, the totals are 65 and 50 + 30 + 15 =
        // 95.
        float pref = settings.controlSize ? std::max(c.min, c.preferred) : c.current;
        total.min += own;
        total.preferred += pref;
        total.flexible += Flexible(settings, c);
    }
    return total;
}

void LayoutMainAxis(float containerSize, const AxisSettings& settings, const std::vector<AxisSizes>& children,
                    std::vector<AxisPlacement>& out) {
    // One entry per child from the start, since the loops below write by index and callers read by
    // the same index.
    out.assign(children.size(), AxisPlacement{});
    if (children.empty())
        return;
    AxisSizes totals = MainAxisTotals(settings, children);
    // Between the minimum and the preferred total the children shrink together; past the preferred
    // total the extra space goes to flexible children in proportion.
    float towardsPreferred = 1;
    // Equal totals would divide by zero; the factor then stays 1. Below the minimum total it
    // clamps to 0, so children keep their minimums and overflow the container.
    if (totals.preferred > totals.min)
        towardsPreferred =
            std::clamp((containerSize - totals.min) / (totals.preferred - totals.min), 0.0f, 1.0f);
    // With a preferred total of 95 and a container of 125, the surplus of 30 splits by weights 1
    // and 2 into 10 and 20.
    float extra = std::max(0.0f, containerSize - totals.preferred);

    std::vector<float> slots(children.size());
    float used = settings.paddingStart + settings.paddingEnd + settings.spacing * (children.size() - 1);
    for (size_t i = 0; i < children.size(); ++i) {
        const auto& c = children[i];
        float size = c.current;
        // For the totals 65 and 95, a container of 80 gives the factor 0.5: the child with 20 and
        // 50 becomes 35, the one fixed at 30 stays, and 15 + 35 + 30 fills the 80.
        if (settings.controlSize)
            size = c.min + (std::max(c.min, c.preferred) - c.min) * towardsPreferred;
        float slot = size;
        if (totals.flexible > 0)
            slot += extra * Flexible(settings, c) / totals.flexible;
        // A controlled child fills its slot; an uncontrolled one keeps its size and sits in the slot.
        out[i].size = settings.controlSize ? slot : size;
        slots[i] = slot;
        used += slot;
    }
    // Space is left over here when no child is flexible, as otherwise the slots have absorbed it.
    // The lower bound of 0 makes overflowing children start at the padding instead of before it.
    float pos = settings.paddingStart + std::max(0.0f, containerSize - used) * settings.alignment;
    for (size_t i = 0; i < children.size(); ++i) {
        // An uncontrolled child of 40 in a slot of 60 moves by 10 at alignment 0.5; a controlled
        // one equals its slot and does not move.
        out[i].position = pos + (slots[i] - out[i].size) * settings.alignment;
        pos += slots[i] + settings.spacing;
    }
    return;
}

std::vector<AxisPlacement> LayoutMainAxis(float containerSize, const AxisSettings& settings,
                                          const std::vector<AxisSizes>& children) {
    std::vector<AxisPlacement> out;
    LayoutMainAxis(containerSize, settings, children, out);
    return out;
}

void LayoutCrossAxis(float containerSize, const AxisSettings& settings,
                     const std::vector<AxisSizes>& children, std::vector<AxisPlacement>& out) {
    out.assign(children.size(), AxisPlacement{});
    float available = containerSize - settings.paddingStart - settings.paddingEnd;
    for (size_t i = 0; i < children.size(); ++i) {
        const auto& c = children[i];
        float size = c.current;
        if (settings.controlSize) {
            float pref = std::max(c.min, c.preferred);
            // A flexible child fills the space but never goes below its preferred size; others
            // stop at preferred or the space, whichever is smaller. With 40 available, minimum 50
            // and preferred 60, the first gets 60 and the second 40, which the next line lifts to
            // 50.
            float wanted = Flexible(settings, c) > 0 ? std::max(available, pref) : std::min(available, pref);
            size = std::max(c.min, wanted);
        }
        out[i].size = size;
        // An oversized child makes the difference negative, so a centred one sticks out equally on
        // both sides.
        out[i].position = settings.paddingStart + (available - size) * settings.alignment;
    }
    return;
}

std::vector<AxisPlacement> LayoutCrossAxis(float containerSize, const AxisSettings& settings,
                                           const std::vector<AxisSizes>& children) {
    std::vector<AxisPlacement> out;
    LayoutCrossAxis(containerSize, settings, children, out);
    return out;
}

void LayoutGrid(Vec2 containerSize, const GridSettings& s, int childCount, std::vector<GridPlacement>& out) {
    out.clear();
    if (childCount <= 0)
        return;
    Vec2 inner(containerSize.x - s.padding.left - s.padding.right,
               containerSize.y - s.padding.top - s.padding.bottom);
    auto fit = [](float space, float cell, float gap) {
        // Adding one gap accounts for the last cell having none after it: space 310, cell 100 and
        // gap 10 give 320 / 110, so 2 cells. At least 1 is returned because the count is later
        // used as a divisor.
        return std::max(1, static_cast<int>(std::floor((space + gap + 1e-3f) / (cell + gap))));
    };
    int columns = 1, rows = 1;
    int count = std::max(1, s.constraintCount);
    if (s.constraint == GridConstraint::FixedColumnCount) {
        columns = count;
        rows = (childCount + columns - 1) / columns;
    } else if (s.constraint == GridConstraint::FixedRowCount) {
        rows = count;
        columns = (childCount + rows - 1) / rows;
    } else if (s.startAxis == GridStartAxis::Horizontal) {
        columns = std::min(childCount, fit(inner.x, s.cellSize.x, s.spacing.x));
        rows = (childCount + columns - 1) / columns;
    } else {
        rows = std::min(childCount, fit(inner.y, s.cellSize.y, s.spacing.y));
        columns = (childCount + rows - 1) / rows;
    }
    // Lines along the start axis that no child reaches are dropped, so 3 children with 5 fixed
    // columns are aligned as a block 3 wide.
    if (s.startAxis == GridStartAxis::Horizontal)
        columns = std::min(columns, childCount);
    else
        rows = std::min(rows, childCount);

    Vec2 block(columns * s.cellSize.x + (columns - 1) * s.spacing.x,
               rows * s.cellSize.y + (rows - 1) * s.spacing.y);
    // A block larger than the inner area gives negative free space, so any alignment above 0 moves
    // its start before the padding.
    Vec2 start(s.padding.left + (inner.x - block.x) * s.alignment.x,
               s.padding.top + (inner.y - block.y) * s.alignment.y);
    for (int i = 0; i < childCount; ++i) {
        GridPlacement p;
        if (s.startAxis == GridStartAxis::Horizontal) {
            // With 3 columns, child 5 lands in column 2, row 1.
            p.column = i % columns;
            p.row = i / columns;
        } else {
            p.row = i % rows;
            p.column = i / rows;
        }
        p.position =
            start + Vec2(p.column * (s.cellSize.x + s.spacing.x), p.row * (s.cellSize.y + s.spacing.y));
        out.push_back(p);
    }
    return;
}

std::vector<GridPlacement> LayoutGrid(Vec2 containerSize, const GridSettings& settings, int childCount) {
    std::vector<GridPlacement> out;
    LayoutGrid(containerSize, settings, childCount, out);
    return out;
}

} // namespace engine
