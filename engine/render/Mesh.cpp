/*
 * Builds and combines flat-shaded triangle meshes. The generators compute corner points and hand
 * them to a MeshBuilder, which picks the winding, gives each face its own vertices and normal, and
 * fills in the bounds only in Finish. Closed shapes rely on the builder turning faces away from
 * its centre, so their corner order need not be outward; the plane states its facing instead.
 * Finished meshes can then be painted and appended to one another under a transform.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace engine {

// An empty box stays empty; pushing its 1e30 limits through the matrix would turn it into a huge
// real one.
Bounds Bounds::Transformed(const Mat4& m) const {
    Bounds out;
    if (Empty())
        return out;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks min or max on one axis: i = 5 is binary 101, so max.x, min.y, max.z.
        Vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        out.Encapsulate(Vec3(m * Vec4(corner, 1.0f)));
    }
    return out;
}

void MeshData::RecomputeBounds() {
    bounds = Bounds();
    for (const Vertex& v : vertices)
        bounds.Encapsulate(v.position);
}

// The other mesh must not be this one, since vertices grows while other.vertices is being walked.
// Indices are shifted by the vertex count before the append: with 8 vertices present, index 2
// becomes 10.
void MeshData::Append(const MeshData& other, const Mat4& transform) {
    const auto base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // the direction (1, 1, 0) into (0.5, 1, 0) before it is normalised.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform flips the winding; swap two corners so faces keep pointing out.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (Vertex v : other.vertices) {
        v.position = Vec3(transform * Vec4(v.position, 1.0f));
        Vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        v.normal = len > 0 ? n / len : Vec3(0, 1, 0);
        vertices.push_back(v);
        bounds.Encapsulate(v.position);
    }
    // Writing the test as i + 2 avoids unsigned wrap-around on an empty list and skips an
    // incomplete last triple.
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
        indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
    }
}

void MeshData::Paint(Rgba color) {
    Color8 c = Color8::From(color);
    for (Vertex& v : vertices)
        v.color = c;
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Color8 color) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-12f)
        return; // degenerate (a pole or a zero-size side): nothing to draw
    n /= len;
    // The normal is compared with the direction from the centre to the triangle's middle; swapping
    // two corners and negating the normal together keeps winding and normal in agreement.
    if (glm::dot(n, (a + b + c) / 3.0f - _center) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    const auto base = static_cast<uint32_t>(_mesh.vertices.size());
    _mesh.vertices.push_back({a, n, color});
    _mesh.vertices.push_back({b, n, color});
    _mesh.vertices.push_back({c, n, color});
    _mesh.indices.insert(_mesh.indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color8 color) {
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-12f)
        n = glm::cross(c - a, d - a);
    if (glm::dot(n, (a + b + c + d) * 0.25f - _center) < 0.0f)
        QuadFacing(a, b, c, d, -n, color);
    else
        QuadFacing(a, b, c, d, n, color);
}

// The given normal only chooses the side. What gets stored is the quad's own unit normal, and a
// quad with no area in either half adds nothing.
void MeshBuilder::QuadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Color8 color) {
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-12f)
        n = glm::cross(c - a, d - a);
    if (glm::length(n) < 1e-12f)
        return;
    if (glm::dot(n, normal) < 0.0f) {
        std::swap(b, d);
        n = -n;
    }
    n = glm::normalize(n);
    const auto base = static_cast<uint32_t>(_mesh.vertices.size());
    for (Vec3 p : {a, b, c, d})
        _mesh.vertices.push_back({p, n, color});
    _mesh.indices.insert(_mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Moves the mesh out, so this is the last call on a builder.
MeshData MeshBuilder::Finish() {
    _mesh.RecomputeBounds();
    return std::move(_mesh);
}

MeshData MakeBox(Vec3 size) {
    Vec3 h = size * 0.5f;
    MeshBuilder b;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            auto corner = [&](float su, float sv) {
                Vec3 p(0);
                p[axis] = side * h[axis];
                p[u] = su * h[u];
                p[v] = sv * h[v];
                return p;
            };
            b.Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
        }
    }
    return b.Finish();
}

MeshData MakePlane(Vec2 size, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    MeshBuilder b;
    Vec2 h = size * 0.5f;
    for (int i = 0; i < subdivisions; ++i) {
        for (int j = 0; j < subdivisions; ++j) {
            float x0 = -h.x + size.x * i / subdivisions, x1 = -h.x + size.x * (i + 1) / subdivisions;
            float z0 = -h.y + size.y * j / subdivisions, z1 = -h.y + size.y * (j + 1) / subdivisions;
            // The builder's centre lies in the plane itself and could not tell up from down, so
            // the facing is given here.
            b.QuadFacing({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, {0, 1, 0});
        }
    }
    return b.Finish();
}

// Each segment gives one wall quad and a triangle in each cap, so 12 segments make 48 triangles.
// Fewer than 3 cannot enclose a volume.
MeshData MakeCylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    MeshBuilder b;
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2.0f * glm::pi<float>() * i / segments;
        float a1 = 2.0f * glm::pi<float>() * (i + 1) / segments;
        Vec3 p0(std::cos(a0) * radius, 0, std::sin(a0) * radius);
        Vec3 p1(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        b.Quad(p0 + Vec3(0, y0, 0), p1 + Vec3(0, y0, 0), p1 + Vec3(0, y1, 0), p0 + Vec3(0, y1, 0));
        b.Triangle(Vec3(0, y1, 0), p0 + Vec3(0, y1, 0), p1 + Vec3(0, y1, 0));
        b.Triangle(Vec3(0, y0, 0), p0 + Vec3(0, y0, 0), p1 + Vec3(0, y0, 0));
    }
    return b.Finish();
}

MeshData MakeCone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    // The center sits a quarter up so every side faces away from it, whatever the proportions.
    MeshBuilder b(Vec3(0, -height * 0.25f, 0));
    float y0 = -height * 0.5f;
    Vec3 apex(0, height * 0.5f, 0);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2.0f * glm::pi<float>() * i / segments;
        float a1 = 2.0f * glm::pi<float>() * (i + 1) / segments;
        Vec3 p0(std::cos(a0) * radius, y0, std::sin(a0) * radius);
        Vec3 p1(std::cos(a1) * radius, y0, std::sin(a1) * radius);
        b.Triangle(apex, p0, p1);
        b.Triangle(Vec3(0, y0, 0), p0, p1);
    }
    return b.Finish();
}

// Starts from the 20-face icosahedron and splits each face in four per level, so the cap of 4
// means at most 5120 faces. Points stay on the unit sphere until the radius is applied at the end.
MeshData MakeSphere(float radius, int detail) {
    detail = std::clamp(detail, 0, 4);
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (Vec3& p : points)
        p = glm::normalize(p);
    for (int level = 0; level < detail; ++level) {
        std::map<std::pair<int, int>, int> midpoints;
        // Neighbouring faces share an edge but may list it in opposite order; the sorted key makes
        // 5-1 and 1-5 find the same midpoint.
        auto mid = [&](int a, int b) {
            auto key = std::minmax(a, b);
            auto it = midpoints.find(key);
            if (it != midpoints.end())
                return it->second;
            points.push_back(glm::normalize((points[a] + points[b]) * 0.5f));
            int index = static_cast<int>(points.size()) - 1;
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<std::array<int, 3>> next;
        for (auto& f : faces) {
            int ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    MeshBuilder b;
    for (auto& f : faces)
        b.Triangle(points[f[0]] * radius, points[f[1]] * radius, points[f[2]] * radius);
    return b.Finish();
}

// Lays a grid on each face of the sharp box and pulls its points onto the rounded surface. The
// radius is limited to half the shortest side, and a radius of zero gives the plain box.
MeshData MakeRoundedBox(Vec3 size, float radius, int segments) {
    Vec3 h = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    if (radius <= 0.0f)
        return MakeBox(size);
    segments = std::max(1, segments);
    // Grid lines per axis: the rounded bands at each end, and the flat middle between them.
    auto axisCoords = [&](float half) {
        // Half 0.5, radius 0.1 and 2 segments give -0.5, -0.45, -0.4, 0.4, 0.45, 0.5. When the
        // radius equals half, both bands meet at 0 and the test below drops the duplicate line.
        std::vector<float> c;
        for (int i = 0; i <= segments; ++i)
            c.push_back(-half + radius * i / segments);
        for (int i = 0; i <= segments; ++i) {
            float v = half - radius + radius * i / segments;
            if (v > c.back() + 1e-6f)
                c.push_back(v);
        }
        return c;
    };
    std::array<std::vector<float>, 3> coords = {axisCoords(h.x), axisCoords(h.y), axisCoords(h.z)};
    Vec3 inner = h - Vec3(radius);
    auto round = [&](Vec3 p) {
        // The nearest point of the inner box is the centre of the rounding: with half 0.5 and
        // radius 0.1, the corner (0.5, 0.5, 0.5) has its core at 0.4 on each axis and lands near
        // 0.458. Points on the flat middle of a face stay put, being one radius away already.
        Vec3 core = glm::clamp(p, -inner, inner);
        Vec3 d = p - core;
        float len = glm::length(d);
        if (len < 1e-9f)
            return p;
        return core + d / len * radius;
    };
    MeshBuilder b;
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            const auto& cu = coords[u];
            const auto& cv = coords[v];
            for (size_t i = 0; i + 1 < cu.size(); ++i) {
                for (size_t j = 0; j + 1 < cv.size(); ++j) {
                    auto at = [&](size_t a, size_t c) {
                        Vec3 p(0);
                        p[axis] = side * h[axis];
                        p[u] = cu[a];
                        p[v] = cv[c];
                        return round(p);
                    };
                    Vec3 p00 = at(i, j), p10 = at(i + 1, j), p11 = at(i + 1, j + 1), p01 = at(i, j + 1);
                    // Rounded cells are not planar: two triangles keep every facet flat.
                    b.Triangle(p00, p10, p11);
                    b.Triangle(p00, p11, p01);
                }
            }
        }
    }
    return b.Finish();
}

} // namespace engine
