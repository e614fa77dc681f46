/*
 * Connects scene objects to the arithmetic of LayoutMath: a group gathers its children's sizes,
 * lets the math compute placements, and writes them back as child layouts. Sizes travel up through
 * Wanted, which asks nested groups in turn; placements travel down through Apply, which starts
 * from the group's own current size, so an outer group has to be applied before the groups inside
 * it. The child and size lists are members refilled on use, so a list obtained from a group holds
 * only until that group refills it.
 */
#include "engine/ui/Layout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiKinds.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Later sources overwrite earlier ones value by value: if a nested group prefers 200 and the
// element says preferred 150, minimum -1, the result is preferred 150 with the group's minimum. An
// enabled nested group also keeps the graphic on the same object from being asked.
AxisSizes LayoutGroup::ChildSizes(const RectTransform& child, int axis) {
    AxisSizes sizes;
    sizes.current = child.Size()[axis];
    if (const LayoutGroup* group = detail::Find<LayoutGroup>(child.Object()); group && group->Enabled()) {
        sizes = group->Wanted(axis);
        // The assignment above replaced the whole struct, and the groups' Wanted leaves `current`
        // at 0, so the child's real size is put back.
        sizes.current = child.Size()[axis];
    } else if (const Graphic* graphic = detail::Find<Graphic>(child.Object());
               graphic && graphic->Enabled()) {
        sizes.preferred = graphic->PreferredSize()[axis];
    }
    if (const LayoutElement* e = detail::Find<LayoutElement>(child.Object()); e && e->Enabled()) {
        // Zero counts as set, so an element can lower a nested group's minimum to 0.
        if (e->MinSize()[axis] >= 0)
            sizes.min = e->MinSize()[axis];
        if (e->PreferredSize()[axis] >= 0)
            sizes.preferred = e->PreferredSize()[axis];
        if (e->FlexibleSize()[axis] >= 0)
            sizes.flexible = e->FlexibleSize()[axis];
    }
    return sizes;
}

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*>& out = _children;
    out.clear();
    const SceneObject& o = Object();
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        SceneObject& child = o.Child(i);
        if (!child.ActiveSelf())
            continue;
        // Objects without a RectTransform are skipped like inactive ones, so an index into this
        // list is not a sibling index.
        auto* rect = detail::Find<RectTransform>(child);
        if (!rect)
            continue;
        if (const LayoutElement* e = detail::Find<LayoutElement>(child);
            e && e->Enabled() && e->IgnoreLayout())
            continue;
        out.push_back(rect);
    }
    return out;
}

void LayoutGroup::PlaceChild(RectTransform& child, Vec2 topLeft, Vec2 size) const {
    // Children of a group hang from its top-left corner, so the group's own size never moves them.
    RectLayout layout = child.Layout();
    layout.anchorMin = layout.anchorMax = Vec2(0.0f);
    layout.sizeDelta = size;
    // The anchored position locates the pivot, not the corner: topLeft (10, 20), size (100, 40)
    // and pivot (0.5, 0.5) give (60, 40).
    layout.anchoredPosition = topLeft + size * layout.pivot;
    child.SetLayout(layout);
}

// ---------------------------------------------------------------- rows and columns

AxisSettings LinearLayoutGroup::SettingsFor(int axis) const {
    AxisSettings s;
    s.paddingStart = axis == 0 ? _padding.left : _padding.top;
    s.paddingEnd = axis == 0 ? _padding.right : _padding.bottom;
    s.spacing = _spacing;
    s.alignment = _alignment[axis];
    s.controlSize = _control[axis];
    s.forceExpand = _expand[axis];
    return s;
}

AxisSizes LinearLayoutGroup::Wanted(int axis) const {
    std::vector<AxisSizes>& children = _sizes;
    children.clear();
    for (RectTransform* child : LayoutChildren())
        children.push_back(ChildSizes(*child, axis));
    AxisSettings s = SettingsFor(axis);
    // True for x in a row and for y in a column, the axis where children follow one another and
    // their sizes add up.
    bool main = (axis == 1) == _vertical;
    if (main)
        return MainAxisTotals(s, children);
    // Across the group the children lie side by side, so the largest one decides: minimums 30 and
    // 50 with padding 5 + 5 ask for 60.
    AxisSizes total;
    for (const auto& c : children) {
        total.min = std::max(total.min, s.controlSize ? c.min : c.current);
        total.preferred = std::max(total.preferred, s.controlSize ? std::max(c.min, c.preferred) : c.current);
        total.flexible = std::max(total.flexible, c.flexible);
    }
    total.min += s.paddingStart + s.paddingEnd;
    total.preferred += s.paddingStart + s.paddingEnd;
    return total;
}

void LinearLayoutGroup::Apply() {
    const RectTransform* own = detail::Find<RectTransform>(Object());
    if (!own)
        return;
    Vec2 size = own->Size();
    std::vector<AxisPlacement>* placed = _placed;
    std::vector<AxisSizes>& sizes = _sizes;
    const std::vector<RectTransform*>& children = LayoutChildren();
    // Both axes are computed before any child is placed, because PlaceChild changes the size that
    // ChildSizes reads as `current`.
    for (int axis = 0; axis < 2; ++axis) {
        sizes.clear();
        for (RectTransform* child : children)
            sizes.push_back(ChildSizes(*child, axis));
        bool main = (axis == 1) == _vertical;
        AxisSettings s = SettingsFor(axis);
        if (main)
            LayoutMainAxis(size[axis], s, sizes, placed[axis]);
        else
            LayoutCrossAxis(size[axis], s, sizes, placed[axis]);
    }
    for (size_t i = 0; i < children.size(); ++i)
        PlaceChild(*children[i], Vec2(placed[0][i].position, placed[1][i].position),
                   Vec2(placed[0][i].size, placed[1][i].size));
}

// ---------------------------------------------------------------- grid

AxisSizes GridLayoutGroup::Wanted(int axis) const {
    int n = static_cast<int>(LayoutChildren().size());
    AxisSizes s;
    float pad = axis == 0 ? _padding.left + _padding.right : _padding.top + _padding.bottom;
    int count = std::max(1, _grid.constraintCount);
    int lines = 1;
    bool fixedHere = (axis == 0 && _grid.constraint == GridConstraint::FixedColumnCount) ||
                     (axis == 1 && _grid.constraint == GridConstraint::FixedRowCount);
    bool fixedOther = (axis == 0 && _grid.constraint == GridConstraint::FixedRowCount) ||
                      (axis == 1 && _grid.constraint == GridConstraint::FixedColumnCount);
    // A fixed count gives this axis its lines directly, capped by the children; a count fixed on
    // the other axis gives them by division rounded up: 7 children in 3 columns need (7 + 2) / 3 =
    // 3 rows.
    if (fixedHere)
        lines = std::min(count, std::max(1, n));
    else if (fixedOther)
        lines = (n + count - 1) / count;
    else if (axis == 0)
        lines = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(std::max(1, n))))); // squarish
    else {
        // Rows follow from how many columns fit the width the grid has now.
        const RectTransform* own = detail::Find<RectTransform>(Object());
        float inner = (own ? own->Size().x : 0.0f) - _padding.left - _padding.right;
        // n columns need one gap fewer than n, so one spacing is added before dividing: width 320,
        // cells 100 and spacing 10 give 330 / 110 = 3. The small term keeps rounding error from
        // losing a column that fits exactly.
        int columns = std::max(
            1, static_cast<int>((inner + _grid.spacing.x + 1e-3f) / (_grid.cellSize.x + _grid.spacing.x)));
        lines = (n + columns - 1) / columns;
    }
    // An empty grid still asks for the room of one cell.
    lines = std::max(lines, 1);
    // Three lines of 100 with spacing 10 ask for 320 plus padding. Minimum and preferred are equal
    // and flexible stays 0, as cells have a fixed size.
    s.min = s.preferred = pad + lines * _grid.cellSize[axis] + (lines - 1) * _grid.spacing[axis];
    return s;
}

void GridLayoutGroup::Apply() {
    const RectTransform* own = detail::Find<RectTransform>(Object());
    if (!own)
        return;
    const std::vector<RectTransform*>& children = LayoutChildren();
    // The math reads padding and alignment from the settings, so the group's own values replace
    // those held in `_grid`, in a copy.
    GridSettings settings = _grid;
    settings.padding = _padding;
    settings.alignment = _alignment;
    std::vector<GridPlacement>& cells = _cells;
    // One cell comes back per child, in the same order, which the shared index below relies on.
    // Children get the cell size whatever their own wishes are.
    LayoutGrid(own->Size(), settings, static_cast<int>(children.size()), cells);
    for (size_t i = 0; i < children.size(); ++i)
        PlaceChild(*children[i], cells[i].position, settings.cellSize);
}

} // namespace engine
