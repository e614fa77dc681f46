/*
 * Maps render components and their value types to and from JSON. Plain structs go through a field
 * table that serves both reading and writing, while models and optional colours are handled by
 * hand because null has a meaning for them. The Describe methods bind content keys to private
 * members, and RegisterRenderContent adds the component types to the registry.
 */
#include "engine/render/RenderContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentFields.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OccluderFade.h"

namespace engine {

namespace {

// The table is built on the first call and shared from then on. The keys are the names used in
// content files, so renaming one breaks the files that use it.
const FieldTable& PartFields() {
    static const FieldTable* table = [] {
        auto* fields = new ContentFields<ModelPart>();
        fields->Field("shape", &ModelPart::shape)
            .Field("size", &ModelPart::size)
            .Field("position", &ModelPart::position)
            .Field("rotation", &ModelPart::rotation)
            .Field("color", &ModelPart::color)
            .Field("roundness", &ModelPart::roundness)
            .Field("segments", &ModelPart::segments);
        // The table is a reference into `fields`, so that object is deliberately never deleted.
        // This also keeps the table usable during static destruction.
        return &fields->Table();
    }();
    return *table;
}

// Built once and kept for the life of the program, in the same way as PartFields.
const FieldTable& LineStyleFields() {
    static const FieldTable* table = [] {
        auto* fields = new ContentFields<LineStyle>();
        fields->Field("width", &LineStyle::width)
            .Field("color", &LineStyle::color)
            .Field("endColor", &LineStyle::endColor)
            .Field("alignment", &LineStyle::alignment)
            .Field("loop", &LineStyle::loop);
        return &fields->Table();
    }();
    return *table;
}

} // namespace

void ContentValue<LineStyle>::Read(const Json& json, LineStyle& value, const ContentReadContext& context) {
    if (!json.is_object())
        context.Expected("a line style object", json);
    LineStyleFields().ReadObject(&value, json, context);
}

// Writes through the table that Read uses, so both directions agree on the keys.
Json ContentValue<LineStyle>::Write(const LineStyle& value) {
    return LineStyleFields().WriteObject(&value);
}

void ContentValue<ModelPart>::Read(const Json& json, ModelPart& value, const ContentReadContext& context) {
    if (!json.is_object())
        context.Expected("a model part object", json);
    PartFields().ReadObject(&value, json, context);
}

Json ContentValue<ModelPart>::Write(const ModelPart& value) {
    return PartFields().WriteObject(&value);
}

// Fills a fresh model and hands it to `value` as the last step. Holders of the previous model keep
// theirs unchanged, since only the pointer is replaced.
void ContentValue<std::shared_ptr<const ModelDescription>>::Read(
    const Json& json, std::shared_ptr<const ModelDescription>& value, const ContentReadContext& context) {
    // Null is a valid value here and means no model.
    if (json.is_null()) {
        value.reset();
        return;
    }
    if (!json.is_object())
        context.Expected("a model {\"name\": ..., \"parts\": [...]}", json);
    auto model = std::make_shared<ModelDescription>();
    // Walks the keys actually present, so a misspelt one such as "part" is reported under its own
    // name instead of being ignored.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() == "name")
            ReadContent(it.value(), model->name, context.Member("name"));
        else if (it.key() == "parts")
            ReadContent(it.value(), model->parts, context.Member("parts"));
        else
            context.Member(it.key()).Fail("unknown field");
    }
    // Catches both a missing name and an empty one, since a fresh model starts with an empty name.
    if (model->name.empty())
        context.Member("name").Fail("a model needs a name: it names the mesh every copy shares");
    value = std::move(model);
}

Json ContentValue<std::shared_ptr<const ModelDescription>>::Write(
    const std::shared_ptr<const ModelDescription>& value) {
    // Mirrors Read: no model becomes null, and null reads back as no model.
    if (!value)
        return nullptr;
    Json out = Json::object();
    out["name"] = value->name;
    out["parts"] = WriteContent(value->parts);
    return out;
}

// Keeps "no colour" apart from every real colour, white included. For a mesh renderer's "color",
// that is the difference between having an override and having none.
void ContentValue<std::optional<Rgba>>::Read(const Json& json, std::optional<Rgba>& value,
                                             const ContentReadContext& context) {
    if (json.is_null()) {
        value.reset();
        return;
    }
    Rgba color;
    ReadContent(json, color, context);
    value = color;
}

Json ContentValue<std::optional<Rgba>>::Write(const std::optional<Rgba>& value) {
    return value ? WriteContent(*value) : Json(nullptr);
}

// The color key binds to the optional override, so null in a file means the renderer has no colour
// of its own.
void MeshRenderer::Describe(ContentFields<MeshRenderer>& fields) {
    fields.Field("model", &MeshRenderer::_model)
        .Field("mesh", &MeshRenderer::_meshName)
        .Field("material", &MeshRenderer::_materialName)
        .Field("color", &MeshRenderer::_override)
        .Field("castShadows", &MeshRenderer::_castShadows);
}

void SpriteRenderer::Describe(ContentFields<SpriteRenderer>& fields) {
    fields.Field("size", &SpriteRenderer::_size)
        .Field("color", &SpriteRenderer::_color)
        .Field("facing", &SpriteRenderer::_facing)
        .Field("cornerRadius", &SpriteRenderer::_cornerRadius);
}

void LineRenderer::Describe(ContentFields<LineRenderer>& fields) {
    fields.Field("positions", &LineRenderer::_points)
        .Field("style", &LineRenderer::_style)
        .Field("worldSpace", &LineRenderer::_worldSpace);
}

// Only the two authored settings are listed. The current fade and the recorded renderers are
// run-time state and stay out of content.
void OccluderFade::Describe(ContentFields<OccluderFade>& fields) {
    fields.Field("fadedAlpha", &OccluderFade::_fadedAlpha).Field("fadeTime", &OccluderFade::_fadeTime);
}

// A render component that content files may author needs a line here as well as its Describe
// above.
void RegisterRenderContent(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>();
    registry.Register<OccluderFade>();
    registry.Register<SpriteRenderer>();
    registry.Register<LineRenderer>();
}

} // namespace engine
