/*
 * Binds the JSON keys of authored UI to the members of the UI classes. The settings structs get
 * ContentValue readers and writers backed by one shared field table each, while the components
 * list their keys in Describe. A Field names a data member directly; a Property names a getter and
 * a setter, so its value passes through the class's own code. The keys are what content files
 * contain, so renaming one breaks the files that use it. RegisterUiContent then hands the
 * component classes to the registry.
 */
#include "engine/ui/UiContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

// The lambda runs on the first call only, and the language makes that initialisation thread-safe.
// The ContentFields object is never deleted, because the returned reference leads to a table
// obtained from it and has to stay valid for the rest of the program.
const FieldTable& LayoutFields() {
    static const FieldTable* table = [] {
        auto* fields = new ContentFields<TextLayoutSettings>();
        fields->Field("horizontal", &TextLayoutSettings::horizontal)
            .Field("vertical", &TextLayoutSettings::vertical)
            .Field("wrap", &TextLayoutSettings::wrap)
            .Field("lineSpacing", &TextLayoutSettings::lineSpacing);
        return &fields->Table();
    }();
    return *table;
}

// Built once and kept for good, like LayoutFields. Reading and writing share the table, so a key
// added here takes effect both ways.
const FieldTable& PaddingFields() {
    static const FieldTable* table = [] {
        auto* fields = new ContentFields<Padding>();
        fields->Field("left", &Padding::left)
            .Field("right", &Padding::right)
            .Field("top", &Padding::top)
            .Field("bottom", &Padding::bottom);
        return &fields->Table();
    }();
    return *table;
}

const FieldTable& GridFields() {
    static const FieldTable* table = [] {
        auto* fields = new ContentFields<GridSettings>();
        // The group's own padding and alignment win over the grid's: they are authored beside it.
        fields->Field("cellSize", &GridSettings::cellSize)
            .Field("spacing", &GridSettings::spacing)
            .Field("startAxis", &GridSettings::startAxis)
            .Field("constraint", &GridSettings::constraint)
            .Field("constraintCount", &GridSettings::constraintCount);
        return &fields->Table();
    }();
    return *table;
}

// A template because the accessors belong to Graphic while the table is typed by the concrete
// class. UiImage and Text both call it, which keeps their effect keys identical.
template <class T>
void DescribeEffects(ContentFields<T>& fields) {
    fields.Property("outlineWidth", &Graphic::OutlineWidth, &Graphic::SetOutlineWidth)
        .Property("outlineColor", &Graphic::OutlineColor, &Graphic::SetOutlineColor)
        .Property("shadowOffset", &Graphic::ShadowOffset, &Graphic::SetShadowOffset)
        .Property("shadowColor", &Graphic::ShadowColor, &Graphic::SetShadowColor);
}

} // namespace

// Fills the caller's object in place. The check comes first so that a number or an array is
// reported as a wrong padding, not as a problem with one of its members.
void ContentValue<Padding>::Read(const Json& json, Padding& value, const ContentReadContext& context) {
    if (!json.is_object())
        context.Expected("a padding object", json);
    PaddingFields().ReadObject(&value, json, context);
}

Json ContentValue<Padding>::Write(const Padding& value) {
    return PaddingFields().WriteObject(&value);
}

void ContentValue<GridSettings>::Read(const Json& json, GridSettings& value,
                                      const ContentReadContext& context) {
    if (!json.is_object())
        context.Expected("a grid settings object", json);
    GridFields().ReadObject(&value, json, context);
}

Json ContentValue<GridSettings>::Write(const GridSettings& value) {
    return GridFields().WriteObject(&value);
}

void ContentValue<TextLayoutSettings>::Read(const Json& json, TextLayoutSettings& value,
                                            const ContentReadContext& context) {
    if (!json.is_object())
        context.Expected("a text layout object", json);
    LayoutFields().ReadObject(&value, json, context);
}

// Goes through the same table as Read, so the output carries the keys that Read looks for.
Json ContentValue<TextLayoutSettings>::Write(const TextLayoutSettings& value) {
    return LayoutFields().WriteObject(&value);
}

// All five go through accessors, so a loaded rectangle is set up by the same calls as one placed
// from code.
void RectTransform::Describe(ContentFields<RectTransform>& fields) {
    fields.Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
}

// Screen size and font metrics have no key here: UiDrawPass supplies both at run time, before it
// lays the canvas out.
void Canvas::Describe(ContentFields<Canvas>& fields) {
    fields.Field("renderMode", &Canvas::_renderMode)
        .Field("sortingOrder", &Canvas::_sortingOrder)
        .Field("scaleMode", &Canvas::_scaleMode)
        .Field("referenceResolution", &Canvas::_referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::_match);
}

void CanvasGroup::Describe(ContentFields<CanvasGroup>& fields) {
    fields.Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
        .Property("interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable)
        .Property("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
}

// Color and raycastTarget live in the Graphic base and are reached through its accessors; the
// shape settings are the image's own members and are named directly.
void UiImage::Describe(ContentFields<UiImage>& fields) {
    fields.Property("color", &Graphic::Color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget)
        .Field("type", &UiImage::_type)
        .Field("fillMethod", &UiImage::_fillMethod)
        .Field("fillOrigin", &UiImage::_fillOrigin)
        .Field("fillAmount", &UiImage::_fillAmount)
        .Field("fillClockwise", &UiImage::_fillClockwise)
        .Field("cornerRadius", &UiImage::_cornerRadius)
        .Field("strokeWidth", &UiImage::_strokeWidth);
    DescribeEffects(fields);
}

// The "layout" key holds a nested object, handled by ContentValue<TextLayoutSettings> above, so
// wrap and lineSpacing belong inside it and not beside "text".
void Text::Describe(ContentFields<Text>& fields) {
    fields.Field("text", &Text::_text)
        .Field("fontSize", &Text::_fontSize)
        .Field("bold", &Text::_bold)
        .Field("richText", &Text::_richText)
        .Property("color", &Graphic::Color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget)
        .Field("layout", &Text::_settings);
    DescribeEffects(fields);
}

// Padding and cell settings are separate nested objects. A group with three columns and a left
// inset of 8 is authored as "padding": {"left": 8} next to "grid": {"constraint":
// "FixedColumnCount", "constraintCount": 3}.
void GridLayoutGroup::Describe(ContentFields<GridLayoutGroup>& fields) {
    fields.Field("padding", &GridLayoutGroup::_padding)
        .Field("childAlignment", &GridLayoutGroup::_alignment)
        .Field("grid", &GridLayoutGroup::_grid);
}

void Button::Describe(ContentFields<Button>& fields) {
    fields.Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable);
}

// The range and the value are plain members, so storing one does not depend on another having been
// stored first.
void Slider::Describe(ContentFields<Slider>& fields) {
    fields.Field("minValue", &Slider::_minValue)
        .Field("maxValue", &Slider::_maxValue)
        .Field("wholeNumbers", &Slider::_wholeNumbers)
        .Field("value", &Slider::_value)
        .Field("fillRect", &Slider::_fillRect)
        .Field("handleRect", &Slider::_handleRect)
        .Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable);
}

// A new UI component that content may author needs a line here as well as its Describe. RectMask
// and LayoutElement are not among the classes this call registers.
void RegisterUiContent(ComponentRegistry& registry) {
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<UiImage>();
    registry.Register<Text>();
    registry.Register<GridLayoutGroup>();
    registry.Register<Button>();
    registry.Register<Slider>();
    registry.Register<GraphicRaycaster>();
}

} // namespace engine
