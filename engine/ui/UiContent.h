// engine/ui/UiContent: the UI components content files may author — rectangles, canvases, groups,
// images and text — and the JSON names of their enumerations. Owns no content; an image's picture is
// set by code. Register once, before loading, on the main thread.
#pragma once

#include "engine/content/ContentValue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

#include <array>
#include <string_view>
#include <utility>

namespace engine {

class ComponentRegistry;

// RectTransform, Canvas, CanvasGroup, UiImage, Text and GridLayoutGroup.
void RegisterUiContent(ComponentRegistry& registry);

template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::string_view TypeName = "CanvasRenderMode";
    static constexpr std::array Entries{
        std::pair{CanvasRenderMode::ScreenSpaceOverlay, std::string_view("ScreenSpaceOverlay")},
        std::pair{CanvasRenderMode::ScreenSpaceCamera, std::string_view("ScreenSpaceCamera")},
        std::pair{CanvasRenderMode::WorldSpace, std::string_view("WorldSpace")}};
};

template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr std::string_view TypeName = "CanvasScaleMode";
    static constexpr std::array Entries{
        std::pair{CanvasScaleMode::ConstantPixelSize, std::string_view("ConstantPixelSize")},
        std::pair{CanvasScaleMode::ScaleWithScreenSize, std::string_view("ScaleWithScreenSize")}};
};

template <>
struct EnumNames<ImageType> {
    static constexpr std::string_view TypeName = "ImageType";
    static constexpr std::array Entries{std::pair{ImageType::Simple, std::string_view("Simple")},
                                        std::pair{ImageType::Sliced, std::string_view("Sliced")},
                                        std::pair{ImageType::Filled, std::string_view("Filled")},
                                        std::pair{ImageType::Rounded, std::string_view("Rounded")}};
};

template <>
struct EnumNames<FillMethod> {
    static constexpr std::string_view TypeName = "FillMethod";
    static constexpr std::array Entries{std::pair{FillMethod::Horizontal, std::string_view("Horizontal")},
                                        std::pair{FillMethod::Vertical, std::string_view("Vertical")},
                                        std::pair{FillMethod::Radial360, std::string_view("Radial360")}};
};

template <>
struct EnumNames<FillOrigin> {
    static constexpr std::string_view TypeName = "FillOrigin";
    static constexpr std::array Entries{std::pair{FillOrigin::Bottom, std::string_view("Bottom")},
                                        std::pair{FillOrigin::Right, std::string_view("Right")},
                                        std::pair{FillOrigin::Top, std::string_view("Top")},
                                        std::pair{FillOrigin::Left, std::string_view("Left")}};
};

template <>
struct EnumNames<HorizontalAlignment> {
    static constexpr std::string_view TypeName = "HorizontalAlignment";
    static constexpr std::array Entries{std::pair{HorizontalAlignment::Left, std::string_view("Left")},
                                        std::pair{HorizontalAlignment::Center, std::string_view("Center")},
                                        std::pair{HorizontalAlignment::Right, std::string_view("Right")}};
};

template <>
struct EnumNames<VerticalAlignment> {
    static constexpr std::string_view TypeName = "VerticalAlignment";
    static constexpr std::array Entries{std::pair{VerticalAlignment::Top, std::string_view("Top")},
                                        std::pair{VerticalAlignment::Middle, std::string_view("Middle")},
                                        std::pair{VerticalAlignment::Bottom, std::string_view("Bottom")}};
};

template <>
struct EnumNames<GridConstraint> {
    static constexpr std::string_view TypeName = "GridConstraint";
    static constexpr std::array Entries{
        std::pair{GridConstraint::Flexible, std::string_view("Flexible")},
        std::pair{GridConstraint::FixedColumnCount, std::string_view("FixedColumnCount")},
        std::pair{GridConstraint::FixedRowCount, std::string_view("FixedRowCount")}};
};

template <>
struct EnumNames<GridStartAxis> {
    static constexpr std::string_view TypeName = "GridStartAxis";
    static constexpr std::array Entries{std::pair{GridStartAxis::Horizontal, std::string_view("Horizontal")},
                                        std::pair{GridStartAxis::Vertical, std::string_view("Vertical")}};
};

// {"left": 0, "right": 0, "top": 0, "bottom": 0}; any member may be left out.
template <>
struct ContentValue<Padding> {
    static void Read(const Json& json, Padding& value, const ContentReadContext& context);
    static Json Write(const Padding& value);
};

// {"cellSize": [w, h], "spacing": [x, y], "startAxis": "Horizontal", "constraint": "FixedRowCount",
//  "constraintCount": 1}; any member may be left out. (A grid group authors its padding and alignment
// beside it.)
template <>
struct ContentValue<GridSettings> {
    static void Read(const Json& json, GridSettings& value, const ContentReadContext& context);
    static Json Write(const GridSettings& value);
};

// {"horizontal": "Center", "vertical": "Middle", "wrap": false, "lineSpacing": 1}; any member may be
// left out.
template <>
struct ContentValue<TextLayoutSettings> {
    static void Read(const Json& json, TextLayoutSettings& value, const ContentReadContext& context);
    static Json Write(const TextLayoutSettings& value);
};

} // namespace engine
