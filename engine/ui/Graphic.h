// engine/ui/Graphic: what a UI object shows — the Graphic base (colour, raycast target, geometry, an
// optional outline and drop shadow), UiImage (simple, sliced, filled by an amount, rounded) and Text
// (rich text with alignment and wrapping).
// Owns geometry and hit shapes in the object's own rectangle; does not own textures or fonts (the
// renderer does) nor where the rectangle is (RectTransform).
// Main thread; any phase. Geometry is rebuilt when the draw pass asks for it.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/RichText.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class RectTransform;

class Graphic : public Component, public ITweenProperties {
public:
    // Authored tweens fade and colour a graphic (and fill an image) through these.
    bool HasTweenProperty(TweenProperty property) const override;
    Vec4 GetTweenProperty(TweenProperty property) const override;
    void SetTweenProperty(TweenProperty property, Vec4 value) override;

    Rgba Color() const { return _color; }
    void SetColor(Rgba color) { _color = color; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    // A second colour multiplied in when drawn; buttons tint their graphic with it by state.
    Rgba Tint() const { return _tint; }
    void SetTint(Rgba tint) { _tint = tint; }
    // Whether pointers can hit this graphic (a decorative image lets them through when false).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    RectTransform* Rect() const;
    // Triangles in the own rectangle space; textured ones use Texture().
    virtual void Populate(const UiRect& rect, UiTriangles& out) const;
    virtual uint32_t Texture() const { return 0; }
    // Whether a point of the own rectangle space hits the graphic.
    virtual bool HitTest(Vec2 local, const UiRect& rect) const { return rect.Contains(local); }
    // What a layout group gives it when it asks for nothing else.
    virtual Vec2 PreferredSize() const { return Vec2(0.0f); }

    // So a label or a button reads on any ground: an edge `width` UI units wide around the shape (for
    // text, around the glyphs: at most a sixth of the font size) and a copy of the shape `offset` UI
    // units away, drawn behind. Both fade with the graphic's own alpha; a width of 0 or an offset of
    // (0, 0) draws none.
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float width) { _outlineWidth = width; }
    Rgba OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(Rgba color) { _outlineColor = color; }
    Vec2 ShadowOffset() const { return _shadowOffset; }
    void SetShadowOffset(Vec2 offset) { _shadowOffset = offset; }
    Rgba ShadowColor() const { return _shadowColor; }
    void SetShadowColor(Rgba color) { _shadowColor = color; }
    // The shape grown by `width` on every side, which the outline fills; the base grows the rectangle.
    virtual void PopulateOutline(const UiRect& rect, float width, UiTriangles& out) const;

private:
    float _outlineWidth = 0;
    Rgba _outlineColor{0.1f, 0.08f, 0.06f, 0.85f};
    Vec2 _shadowOffset{0.0f};
    Rgba _shadowColor{0, 0, 0, 0.35f};
    Rgba _color{1, 1, 1, 1};
    Rgba _tint{1, 1, 1, 1};
    bool _raycastTarget = true;
};

// A picture cut from a texture. `border` is left, top, right, bottom in sprite pixels (for slicing).
struct UiSprite {
    uint32_t texture = 0;
    SpriteUv uv;
    Vec2 size{0.0f}; // pixels
    Vec4 border{0.0f};
    float pixelsPerUnit = 1; // sprite pixels per UI unit
};

// Rounded draws its own shape (no sprite needed): corners of `CornerRadius`, optionally only a ring.
enum class ImageType { Simple = 0, Sliced = 1, Filled = 2, Rounded = 3 };

class UiImage : public Graphic {
public:
    const std::optional<UiSprite>& Sprite() const { return _sprite; }
    void SetSprite(std::optional<UiSprite> sprite) { _sprite = std::move(sprite); }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }

    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    // Kept as given; drawing clamps it to 0..1.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = amount; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool fill) { _fillCenter = fill; }
    // Rounded images: UI units; half the shorter side or more makes a pill (a circle when square).
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    // Rounded images: 0 fills the shape; more draws only a band that wide inside its edge.
    float StrokeWidth() const { return _strokeWidth; }
    void SetStrokeWidth(float width) { _strokeWidth = width; }

    // Content (UiContent.h): "color", "raycastTarget", "type", "fillMethod", "fillOrigin", "fillAmount",
    // "fillClockwise", "cornerRadius", "strokeWidth", "outlineWidth", "outlineColor", "shadowOffset",
    // "shadowColor".
    static void Describe(ContentFields<UiImage>& fields);

    void Populate(const UiRect& rect, UiTriangles& out) const override;
    void PopulateOutline(const UiRect& rect, float width, UiTriangles& out) const override;
    // A rounded image is hit inside its round corners only.
    bool HitTest(Vec2 local, const UiRect& rect) const override;
    uint32_t Texture() const override { return _sprite ? _sprite->texture : 0; }
    Vec2 PreferredSize() const override;

private:
    std::optional<UiSprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    FillOrigin _fillOrigin = FillOrigin::Bottom;
    float _fillAmount = 1;
    bool _fillClockwise = true;
    bool _fillCenter = true;
    float _cornerRadius = 0;
    float _strokeWidth = 0;
};

class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    bool RichText() const { return _richText; }
    void SetRichText(bool rich) { _richText = rich; }
    const TextLayoutSettings& Settings() const { return _settings; }
    void SetAlignment(HorizontalAlignment h, VerticalAlignment v) {
        _settings.horizontal = h;
        _settings.vertical = v;
    }
    void SetWrap(bool wrap) { _settings.wrap = wrap; }
    void SetLineSpacing(float spacing) { _settings.lineSpacing = spacing; }

    // Content (UiContent.h): "text", "fontSize", "bold", "richText", "color", "layout", "outlineWidth",
    // "outlineColor", "shadowOffset", "shadowColor".
    static void Describe(ContentFields<Text>& fields);

    // The runs parsed with the text's own style.
    std::vector<StyledRun> Runs() const;
    // The runs placed in `rect` with the canvas's font.
    TextLayoutResult Layout(const UiRect& rect) const;
    // Text draws no triangles: the draw pass sets its runs with the font.
    void Populate(const UiRect&, UiTriangles&) const override {}
    Vec2 PreferredSize() const override;

private:
    const IFontMetrics& Metrics() const;

    std::string _text;
    float _fontSize = 36;
    bool _bold = false;
    bool _richText = true;
    TextLayoutSettings _settings;
};

} // namespace engine
