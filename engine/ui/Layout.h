// engine/ui/Layout: automatic placement of children — LayoutElement (a child's own wishes), the
// horizontal and vertical groups (a row or a column) and the grid group. A group owns the anchors,
// positions and sizes of its active children that do not ignore layout.
// Main thread. Groups apply in their canvas's layout pass, top-down, before rectangles are read.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/ui/LayoutMath.h"

namespace engine {

class RectTransform;

// A negative value means "not set": the group then asks the child's graphic or its own group.
class LayoutElement : public Component {
public:
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { _ignoreLayout = ignore; }
    Vec2 MinSize() const { return _min; }
    void SetMinSize(Vec2 size) { _min = size; }
    Vec2 PreferredSize() const { return _preferred; }
    void SetPreferredSize(Vec2 size) { _preferred = size; }
    Vec2 FlexibleSize() const { return _flexible; }
    void SetFlexibleSize(Vec2 size) { _flexible = size; }

private:
    bool _ignoreLayout = false;
    Vec2 _min{-1.0f};
    Vec2 _preferred{-1.0f};
    Vec2 _flexible{-1.0f};
};

class LayoutGroup : public Component {
public:
    const Padding& GetPadding() const { return _padding; }
    void SetPadding(const Padding& padding) { _padding = padding; }
    ChildAlignment GetChildAlignment() const { return _alignment; }
    void SetChildAlignment(ChildAlignment alignment) { _alignment = alignment; }

    // Places the children now (the layout pass calls it).
    virtual void Apply() = 0;
    // What this group asks of its own parent, per axis (x, y).
    virtual AxisSizes Wanted(int axis) const = 0;

    // A child's wishes along an axis: LayoutElement values first, then a nested group, then its graphic.
    static AxisSizes ChildSizes(const RectTransform& child, int axis);

protected:
    // Active children that take part in layout, in sibling order.
    // Refilled on every call (kept so a layout pass allocates nothing).
    const std::vector<RectTransform*>& LayoutChildren() const;
    // Places a child by its top-left corner (y down from the group's top-left) and size.
    void PlaceChild(RectTransform& child, Vec2 topLeft, Vec2 size) const;

    // Lists refilled by every pass, kept per group (a group asks its child groups while it lays out).
    mutable std::vector<RectTransform*> _children;
    mutable std::vector<AxisSizes> _sizes;
    std::vector<AxisPlacement> _placed[2];
    std::vector<GridPlacement> _cells;
    Padding _padding;
    ChildAlignment _alignment = Alignments::UpperLeft;
};

// A row (horizontal) or a column (vertical).
class LinearLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    // Per axis: whether the group sets the children's sizes, and whether free space widens them.
    void SetControlChildSize(bool width, bool height) { _control[0] = width, _control[1] = height; }
    void SetChildForceExpand(bool width, bool height) { _expand[0] = width, _expand[1] = height; }

    void Apply() override;
    AxisSizes Wanted(int axis) const override;

protected:
    explicit LinearLayoutGroup(bool vertical) : _vertical(vertical) {}
    LinearLayoutGroup(const LinearLayoutGroup&) = default;

private:
    AxisSettings SettingsFor(int axis) const;

    bool _vertical;
    float _spacing = 0;
    bool _control[2] = {false, false};
    bool _expand[2] = {true, true};
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    GridSettings& Settings() { return _grid; }
    const GridSettings& Settings() const { return _grid; }

    void Apply() override;
    AxisSizes Wanted(int axis) const override;

    // Content (UiContent.h): "padding", "childAlignment" and "grid" (cells, spacing, constraint).
    static void Describe(ContentFields<GridLayoutGroup>& fields);

private:
    GridSettings _grid;
};

} // namespace engine
