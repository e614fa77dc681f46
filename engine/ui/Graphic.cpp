/*
 * Turns a graphic's settings into triangles, hit shapes, preferred sizes and tween values. Nothing
 * derived is cached: images build geometry and texts parse their runs from the current fields on
 * each call, so a changed field shows the next time it is asked for. An image picks its geometry
 * by type and hands the work to the Append functions, which add to the caller's list.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiKinds.h"

#include <algorithm>

namespace engine {

// Must agree with the two switches below: a property accepted here without a case there would read
// as zeros and ignore writes.
bool Graphic::HasTweenProperty(TweenProperty property) const {
    if (property == TweenProperty::FillAmount)
        return dynamic_cast<const UiImage*>(this) != nullptr;
    return property == TweenProperty::Alpha || property == TweenProperty::Color;
}

Vec4 Graphic::GetTweenProperty(TweenProperty property) const {
    switch (property) {
    case TweenProperty::Alpha:
        return Vec4(_color.a, 0, 0, 0);
    case TweenProperty::Color:
        return Vec4(_color.r, _color.g, _color.b, _color.a);
    case TweenProperty::FillAmount:
        if (auto* image = dynamic_cast<const UiImage*>(this))
            return Vec4(image->FillAmount(), 0, 0, 0);
        break;
    default:
        break;
    }
    return Vec4(0.0f);
}

// Single numbers travel in x, as GetTweenProperty packs them.
void Graphic::SetTweenProperty(TweenProperty property, Vec4 value) {
    switch (property) {
    case TweenProperty::Alpha:
        _color.a = value.x;
        break;
    case TweenProperty::Color:
        _color = Rgba{value.x, value.y, value.z, value.w};
        break;
    case TweenProperty::FillAmount:
        if (auto* image = dynamic_cast<UiImage*>(this))
            image->SetFillAmount(value.x);
        break;
    default:
        break;
    }
}

RectTransform* Graphic::Rect() const {
    return detail::Find<RectTransform>(Object());
}

void Graphic::Populate(const UiRect& rect, UiTriangles& out) const {
    AppendQuad(out, rect, SpriteUv{});
}

void Graphic::PopulateOutline(const UiRect& rect, float width, UiTriangles& out) const {
    // Populate is virtual, so a sliced or filled image runs its own geometry in the larger
    // rectangle.
    Populate(GrowRect(rect, width), out);
}

void UiImage::Populate(const UiRect& rect, UiTriangles& out) const {
    SpriteUv uv = _sprite ? _sprite->uv : SpriteUv{};
    switch (_type) {
    case ImageType::Simple:
        AppendQuad(out, rect, uv);
        return;
    case ImageType::Sliced: {
        // A zero size would divide by zero in the UV fractions below.
        if (!_sprite || _sprite->size.x <= 0 || _sprite->size.y <= 0) {
            AppendQuad(out, rect, uv);
            return;
        }
        const UiSprite& s = *_sprite;
        float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f;
        // Borders are needed in UI units for the screen and as sprite fractions for the texture:
        // 20 pixels of an 80 pixel wide sprite at 2 pixels per unit are 10 units and 0.25.
        SliceBorders b;
        b.left = s.border.x / ppu;
        b.top = s.border.y / ppu;
        b.right = s.border.z / ppu;
        b.bottom = s.border.w / ppu;
        b.uvLeft = s.border.x / s.size.x;
        b.uvTop = s.border.y / s.size.y;
        b.uvRight = s.border.z / s.size.x;
        b.uvBottom = s.border.w / s.size.y;
        AppendSliced(out, rect, uv, b, _fillCenter);
        return;
    }
    case ImageType::Filled:
        AppendFilled(out, rect, uv, _fillMethod, _fillOrigin, _fillAmount, _fillClockwise);
        return;
    case ImageType::Rounded:
        AppendRounded(out, rect, uv, _cornerRadius, _strokeWidth);
        return;
    }
}

void UiImage::PopulateOutline(const UiRect& rect, float width, UiTriangles& out) const {
    if (_type != ImageType::Rounded) {
        Graphic::PopulateOutline(rect, width, out);
        return;
    }
    // The edge follows the corners out, and a ring's edge runs along its inside too.
    SpriteUv uv = _sprite ? _sprite->uv : SpriteUv{};
    // The outer edge has moved out by width, so the band needs twice that to pass the inner edge
    // as well: stroke 4 and width 2 give 8, ending 2 units further in than the ring. Zero stays
    // zero, which means a solid shape.
    float stroke = _strokeWidth > 0 ? _strokeWidth + 2 * width : 0;
    AppendRounded(out, GrowRect(rect, width), uv, std::max(0.0f, _cornerRadius) + width, stroke);
}

// The stroke width plays no part, so a ring is also hit in its open middle.
bool UiImage::HitTest(Vec2 local, const UiRect& rect) const {
    if (_type == ImageType::Rounded)
        return RoundedContains(rect, _cornerRadius, local);
    return Graphic::HitTest(local, rect);
}

Vec2 UiImage::PreferredSize() const {
    if (!_sprite)
        return Vec2(0.0f);
    float ppu = _sprite->pixelsPerUnit > 0 ? _sprite->pixelsPerUnit : 1.0f;
    // A 200 by 100 pixel sprite at 2 pixels per unit asks for 100 by 50 units.
    return _sprite->size / ppu;
}

const IFontMetrics& Text::Metrics() const {
    const Canvas* canvas = detail::FindInParent<Canvas>(Object());
    return canvas ? canvas->FontMetrics() : DefaultFontMetrics();
}

std::vector<StyledRun> Text::Runs() const {
    RichTextStyle style;
    style.size = _fontSize;
    style.color = Color();
    style.bold = _bold;
    return ParseRichText(_text, style, _richText);
}

TextLayoutResult Text::Layout(const UiRect& rect) const {
    return LayoutText(Runs(), rect, _settings, Metrics());
}

Vec2 Text::PreferredSize() const {
    // Wrapping is turned off on a copy, since the empty rectangle passed below has no width to
    // wrap to.
    TextLayoutSettings unwrapped = _settings;
    unwrapped.wrap = false;
    return LayoutText(Runs(), UiRect{}, unwrapped, Metrics()).size;
}

} // namespace engine
