// engine/render/Model: models as compositions of coloured primitives, baked into one mesh.
// Owns the description of a model (parts with shape, size, placement, colour) and baking it; does
// not own loading from content files (engine/content maps JSON onto ModelDescription).
// Pure data: any thread, any phase, no GL.
#pragma once

#include "engine/render/Mesh.h"

#include <string>
#include <vector>

namespace engine {

enum class PrimitiveShape : uint8_t { Box, RoundedBox, Cylinder, Cone, Sphere, Plane };

struct ModelPart {
    PrimitiveShape shape = PrimitiveShape::Box;
    // The part's extent along each axis before rotation (a cylinder of size (1, 2, 1) is 1 wide, 2 tall).
    Vec3 size{1};
    Vec3 position{0};
    Vec3 rotation{0}; // Euler degrees, as EulerDegrees
    Rgba color;
    float roundness = 0.1f; // RoundedBox: corner radius in model units
    int segments = 0;       // 0: the shape's default (12 around a cylinder or cone, detail 1 for spheres)
};

struct ModelDescription {
    std::string name;
    std::vector<ModelPart> parts;
};

MeshData BuildPrimitive(const ModelPart& part);
// The name a baked model is shared under: its own name and a digest of its parts, so models that share
// a name but differ in their parts never draw as one another.
std::string MeshKey(const ModelDescription& model);
// One mesh in model space: every part coloured and placed. One mesh means one draw per model look.
MeshData BuildModel(const ModelDescription& model);

} // namespace engine
