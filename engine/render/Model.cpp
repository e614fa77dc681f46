/*
 * Bakes a list of coloured parts into one mesh. BuildModel makes each part as a primitive, paints
 * it, and appends it under a matrix built from the part's placement. MeshKey hashes the fields
 * that baking reads, so a new field used there must be hashed too, or different models could share
 * a key.
 */
#include "engine/render/Model.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {

// A segments value of 0 or less selects the shape's default. A shape outside the enum gives an
// empty mesh.
MeshData BuildPrimitive(const ModelPart& part) {
    int segments = part.segments;
    // Unit shapes are scaled to size; the rounded box is built at size so its corners stay round.
    switch (part.shape) {
    case PrimitiveShape::Box:
        return MakeBox(Vec3(1));
    case PrimitiveShape::RoundedBox:
        return MakeRoundedBox(part.size, part.roundness, segments > 0 ? segments : 2);
    case PrimitiveShape::Cylinder:
        return MakeCylinder(0.5f, 1.0f, segments > 0 ? segments : 12);
    case PrimitiveShape::Cone:
        return MakeCone(0.5f, 1.0f, segments > 0 ? segments : 12);
    case PrimitiveShape::Sphere:
        return MakeSphere(0.5f, segments > 0 ? segments : 1);
    case PrimitiveShape::Plane:
        return MakePlane(Vec2(1), segments > 0 ? segments : 1);
    }
    return {};
}

std::string MeshKey(const ModelDescription& model) {
    // FNV-1a over every field that changes the baked mesh.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    auto mixFloats = [&mix](std::initializer_list<float> values) {
        for (float v : values) {
            const float normalised = v == 0.0f ? 0.0f : v; // -0 and 0 bake the same
            mix(&normalised, sizeof normalised);
        }
    };
    // Fields are hashed one by one rather than as a whole struct, so padding bytes cannot change
    // the key. Order counts: the same parts rearranged give another key.
    for (const ModelPart& part : model.parts) {
        const auto shape = static_cast<std::uint8_t>(part.shape);
        mix(&shape, sizeof shape);
        mixFloats({part.size.x, part.size.y, part.size.z, part.position.x, part.position.y, part.position.z,
                   part.rotation.x, part.rotation.y, part.rotation.z, part.color.r, part.color.g,
                   part.color.b, part.color.a, part.roundness});
        mix(&part.segments, sizeof part.segments);
    }
    // Sixteen hex digits and the terminating zero.
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(hash));
    return model.name + "#" + digest;
}

MeshData BuildModel(const ModelDescription& model) {
    MeshData out;
    for (const ModelPart& part : model.parts) {
        MeshData piece = BuildPrimitive(part);
        piece.Paint(part.color);
        // Applied right to left: scale first, then rotation, then translation, so size runs along
        // the part's own axes.
        Mat4 m = glm::translate(Mat4(1.0f), part.position) * glm::mat4_cast(EulerDegrees(part.rotation));
        // A unit cylinder of size (1, 2, 1) grows to 2 tall here; a rounded box was built at its
        // size and would otherwise get it twice.
        if (part.shape == PrimitiveShape::Plane)
            m = glm::scale(m, Vec3(part.size.x, 1.0f, part.size.z)); // a plane has no thickness to scale
        else if (part.shape != PrimitiveShape::RoundedBox)
            m = glm::scale(m, part.size);
        out.Append(piece, m);
    }
    return out;
}

} // namespace engine
