// engine/render/Mesh: triangle meshes on the CPU and the low-poly primitives built in code.
// Owns vertex layout, bounds and the primitive generators (box, plane, cylinder, cone, sphere, rounded
// box); does not own GPU buffers (the Renderer mirrors meshes registered in RenderResources).
// Pure data: any thread, any phase, no GL. Front faces wind so that (b-a)×(c-a) points outward.
#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

// An axis-aligned box. A default box is empty (min > max) until something is added.
struct Bounds {
    Vec3 min{1e30f};
    Vec3 max{-1e30f};

    static Bounds FromCenterSize(Vec3 center, Vec3 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
    bool Empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
    void Encapsulate(Vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Bounds& b) {
        if (!b.Empty()) {
            Encapsulate(b.min);
            Encapsulate(b.max);
        }
    }
    bool Contains(Vec3 p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
    bool Intersects(const Bounds& o) const {
        return !Empty() && !o.Empty() && glm::all(glm::lessThanEqual(min, o.max)) &&
               glm::all(glm::greaterThanEqual(max, o.min));
    }
    // The box around this box after `m` (exact for the eight corners).
    Bounds Transformed(const Mat4& m) const;
};

// Colours in meshes are 8-bit RGBA: enough for flat low-poly looks and a third of the size of floats.
struct Color8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    // Per instance, every frame: a clamp and a rounding add, kept inline.
    static Color8 From(Rgba c) {
        auto to8 = [](float v) {
            return static_cast<uint8_t>((v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v) * 255.0f + 0.5f);
        };
        return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
    }
    friend bool operator==(const Color8&, const Color8&) = default;
};

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Color8 color;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices; // three per triangle
    Bounds bounds;

    size_t TriangleCount() const { return indices.size() / 3; }
    void RecomputeBounds();
    // Appends `other` moved by `transform`; normals follow (flat faces stay flat).
    void Append(const MeshData& other, const Mat4& transform = Mat4(1.0f));
    // Sets every vertex colour (primitives are built white).
    void Paint(Rgba color);
};

// Adds flat-shaded triangles; each face gets its own vertices so lighting stays faceted.
class MeshBuilder {
public:
    // Triangles are turned to face away from `center` (all primitives here are convex).
    explicit MeshBuilder(Vec3 center = Vec3(0)) : _center(center) {}
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Color8 color = {});
    // A planar quad a-b-c-d (in order around its rim).
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color8 color = {});
    // Faces `normal` regardless of the center (for open shapes such as a plane).
    void QuadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Color8 color = {});
    MeshData Finish();

private:
    MeshData _mesh;
    Vec3 _center;
};

// All primitives are centred at the origin, Y up, and white.
MeshData MakeBox(Vec3 size);
MeshData MakePlane(Vec2 size, int subdivisions = 1); // in XZ, facing +Y
MeshData MakeCylinder(float radius, float height, int segments = 12);
MeshData MakeCone(float radius, float height, int segments = 12); // apex up
MeshData MakeSphere(float radius, int detail = 1); // icosphere: detail 0 = 20 faces, 1 = 80, 2 = 320
MeshData MakeRoundedBox(Vec3 size, float radius, int segments = 2);

} // namespace engine
