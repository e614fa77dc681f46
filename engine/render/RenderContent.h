// engine/render/RenderContent: the render components content files may author, and the JSON form of
// models. MeshRenderer: "model" (parts of primitives described in place, baked once per model name) or
// "mesh" (a mesh registered by name), "material" (by name), "color" (the renderer's own colour) and
// "castShadows". SpriteRenderer: "size", "color", "facing", "cornerRadius". LineRenderer: "positions",
// "style" ({"width", "color", "endColor", "alignment": "View" or "Ground", "loop"}), "worldSpace". Owns no
// content; names resolve when a renderer wakes in a world. Register once, before loading, on the main thread.
#pragma once

#include "engine/content/ContentValue.h"
#include "engine/render/Lines.h"
#include "engine/render/Model.h"
#include "engine/render/SpriteRenderer.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace engine {

class ComponentRegistry;

void RegisterRenderContent(ComponentRegistry& registry);

template <>
struct EnumNames<PrimitiveShape> {
    static constexpr std::string_view TypeName = "PrimitiveShape";
    static constexpr std::array Entries{std::pair{PrimitiveShape::Box, std::string_view("Box")},
                                        std::pair{PrimitiveShape::RoundedBox, std::string_view("RoundedBox")},
                                        std::pair{PrimitiveShape::Cylinder, std::string_view("Cylinder")},
                                        std::pair{PrimitiveShape::Cone, std::string_view("Cone")},
                                        std::pair{PrimitiveShape::Sphere, std::string_view("Sphere")},
                                        std::pair{PrimitiveShape::Plane, std::string_view("Plane")}};
};

template <>
struct EnumNames<SpriteFacing> {
    static constexpr std::string_view TypeName = "SpriteFacing";
    static constexpr std::array Entries{std::pair{SpriteFacing::Transform, std::string_view("Transform")},
                                        std::pair{SpriteFacing::Ground, std::string_view("Ground")},
                                        std::pair{SpriteFacing::Camera, std::string_view("Camera")}};
};

template <>
struct EnumNames<LineAlignment> {
    static constexpr std::string_view TypeName = "LineAlignment";
    static constexpr std::array Entries{std::pair{LineAlignment::View, std::string_view("View")},
                                        std::pair{LineAlignment::Ground, std::string_view("Ground")}};
};

// Every member may be left out.
template <>
struct ContentValue<LineStyle> {
    static void Read(const Json& json, LineStyle& value, const ContentReadContext& context);
    static Json Write(const LineStyle& value);
};

// {"shape": "Cone", "size": [..], "position": [..], "rotation": [..], "color": "#RRGGBB",
//  "roundness": 0.1, "segments": 0}; every member may be left out.
template <>
struct ContentValue<ModelPart> {
    static void Read(const Json& json, ModelPart& value, const ContentReadContext& context);
    static Json Write(const ModelPart& value);
};

// {"name": "WheatCrop", "parts": [...]}: the name is required, it names the baked mesh.
template <>
struct ContentValue<std::shared_ptr<const ModelDescription>> {
    static void Read(const Json& json, std::shared_ptr<const ModelDescription>& value,
                     const ContentReadContext& context);
    static Json Write(const std::shared_ptr<const ModelDescription>& value);
};

// A colour, or null for none.
template <>
struct ContentValue<std::optional<Rgba>> {
    static void Read(const Json& json, std::optional<Rgba>& value, const ContentReadContext& context);
    static Json Write(const std::optional<Rgba>& value);
};

} // namespace engine
