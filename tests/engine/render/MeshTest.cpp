/*
 * Checks generated geometry by measuring it instead of comparing it with stored vertices. Three
 * helpers do most of the work: one integrates the enclosed volume, one pairs up triangle edges,
 * and one compares stored normals with the winding. A parameterised suite runs them over a table
 * of shapes with known volume and size. The later tests reuse them on planes, clamped rounded
 * boxes and models assembled from coloured parts. Bounds get their own test, since the size checks
 * elsewhere depend on them.
 */
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

using namespace engine;

namespace {

// Sums the signed tetrahedra spanned by the origin and each triangle, a·(b×c)/6. On a closed mesh
// the parts outside the surface cancel, so the origin may lie anywhere; on an open mesh the result
// depends on where the origin is. Inward winding makes the total negative.
float SignedVolume(const MeshData& m) {
    double v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// Every edge of a closed surface is used once in each direction.
bool IsClosed(const MeshData& m) {
    // Positions are rounded to steps of 1e-4, so corners that are duplicated to carry different
    // normals or colours still count as the same point.
    auto key = [](Vec3 p) {
        return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    };
    std::map<std::pair<decltype(key(Vec3())), decltype(key(Vec3()))>, int> edges;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            auto a = key(m.vertices[m.indices[i + e]].position);
            auto b = key(m.vertices[m.indices[i + (e + 1) % 3]].position);
            // One triangle walking a to b leaves +1 on (a,b) and -1 on (b,a). Its neighbour walks
            // b to a and brings both back to 0. A hole or a flipped neighbour leaves a nonzero
            // count.
            edges[{a, b}] += 1;
            edges[{b, a}] -= 1;
        }
    }
    for (auto& [edge, count] : edges)
        if (count != 0)
            return false;
    return true;
}

// Stored normals match the winding: (b-a)×(c-a) points the same way.
bool NormalsMatchWinding(const MeshData& m) {
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        Vec3 n = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        // The dot product is a cosine, so 0.99 allows about 8 degrees between face and normal.
        // Only the first corner of each triangle is compared.
        if (glm::dot(n, a.normal) < 0.99f)
            return false;
    }
    return true;
}

struct PrimitiveCase {
    const char* name;
    // A factory, not a finished mesh, so the shape is built inside the test body and not while the
    // suite is being registered.
    std::function<MeshData()> make;
    float volume;
    Vec3 size;
    // A fraction of the volume, not an absolute amount: 0.05 on the unit sphere's 4.19 allows
    // about 0.21.
    float volumeTolerance;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

} // namespace

TEST_P(Primitives, AreClosedOutwardFacingAndTheRightSize) {
    const auto& p = GetParam();
    MeshData m = p.make();
    // Must stop the test here, because the closed and winding checks loop over triangles and would
    // pass on an empty mesh.
    ASSERT_GT(m.TriangleCount(), 0u);
    EXPECT_TRUE(IsClosed(m)) << p.name;
    EXPECT_TRUE(NormalsMatchWinding(m)) << p.name;
    // A positive volume means every face winds outward.
    EXPECT_NEAR(SignedVolume(m), p.volume, p.volume * p.volumeTolerance) << p.name;
    EXPECT_NEAR(m.bounds.Size().x, p.size.x, 1e-4f) << p.name;
    EXPECT_NEAR(m.bounds.Size().y, p.size.y, 1e-4f) << p.name;
    EXPECT_NEAR(m.bounds.Size().z, p.size.z, 1e-4f) << p.name;
    for (const Vertex& v : m.vertices)
        EXPECT_EQ(v.color, Color8{}) << p.name;
}

// Area of a regular polygon with corner radius r, as n triangles of r²·sin(2π/n)/2. For r = 1 and
// n = 12 that is 6·sin 30° = 3, so the cylinder of height 2 should hold 6, less than the 2π of a
// true round one.
static float NGonArea(float r, int n) {
    return 0.5f * n * r * r * std::sin(2.0f * glm::pi<float>() / n);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitives,
    ::testing::Values(
        PrimitiveCase{"box",
                      [] {
                          return MakeBox({2, 3, 4});
                      },
                      24.0f,
                      {2, 3, 4},
                      1e-5f},
        PrimitiveCase{"cylinder",
                      [] { return MakeCylinder(1.0f, 2.0f, 12); },
                      NGonArea(1, 12) * 2.0f,
                      {2, 2, 2},
                      1e-4f},
        PrimitiveCase{
            "cone", [] { return MakeCone(1.0f, 3.0f, 8); }, NGonArea(1, 8) * 3.0f / 3.0f, {2, 3, 2}, 1e-4f},
        PrimitiveCase{
            "sphere", [] { return MakeSphere(1.0f, 2); }, 4.0f / 3.0f * glm::pi<float>(), {2, 2, 2}, 0.05f},
        PrimitiveCase{"rounded box",
                      [] {
                          // The expected sum is 1.125 for the core, 1.875 for the face slabs,
                          // about 0.687 for the quarter-round edges and 0.065 for the corners,
                          // roughly 3.75 in all.
                          return MakeRoundedBox({2, 1, 2}, 0.25f, 3);
                      },
                      // the inner 1.5×0.5×1.5 box grown by a 0.25 ball (faces, edges, corners)
                      1.125f + 7.5f * 0.25f + 14.0f * glm::pi<float>() * 0.0625f / 4.0f +
                          4.0f / 3.0f * glm::pi<float>() * 0.015625f,
                      {2, 1, 2},
                      0.02f}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in parameter names, so "rounded box" becomes
        // "rounded_box".
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ')
                c = '_';
        return n;
    });

TEST(PrimitivePlane, FacesUpAndIsSubdivided) {
    MeshData m = MakePlane({4, 2}, 3);
    // 3×3 cells with two triangles each.
    EXPECT_EQ(m.TriangleCount(), 18u);
    for (const Vertex& v : m.vertices)
        EXPECT_GT(v.normal.y, 0.999f);
    EXPECT_TRUE(NormalsMatchWinding(m));
    EXPECT_NEAR(m.bounds.Size().x, 4, 1e-5f);
    EXPECT_NEAR(m.bounds.Size().z, 2, 1e-5f);
}

TEST(PrimitiveRoundedBox, ZeroRadiusIsABoxAndHugeRadiusIsClamped) {
    EXPECT_EQ(MakeRoundedBox({1, 1, 1}, 0, 2).TriangleCount(), MakeBox({1, 1, 1}).TriangleCount());
    // The radius of 10 is far beyond half the shortest side, 0.5, yet the box must stay closed and
    // keep its outer size.
    MeshData round = MakeRoundedBox({1, 2, 3}, 10.0f, 2);
    EXPECT_TRUE(IsClosed(round));
    EXPECT_NEAR(round.bounds.Size().x, 1, 1e-4f);
    EXPECT_NEAR(round.bounds.Size().z, 3, 1e-4f);
}

TEST(Bounds, TransformedCoversRotatedCorners) {
    Bounds b = Bounds::FromCenterSize(Vec3(0), {2, 2, 2});
    Mat4 m = glm::mat4_cast(EulerDegrees({0, 45, 0}));
    Bounds r = b.Transformed(m);
    // Turning a 2×2 square by 45 degrees puts its diagonal along X, so the extent grows to about
    // 2.83 while Y is untouched.
    EXPECT_NEAR(r.Size().x, 2 * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(r.Size().y, 2, 1e-4f);
    EXPECT_TRUE(Bounds().Transformed(m).Empty());
    // The second box spans 1 to 2 in X and only touches the first at x = 1, which counts as
    // intersecting. The next one starts at 2.5 and misses.
    EXPECT_TRUE(b.Intersects(Bounds::FromCenterSize({1.5f, 0, 0}, Vec3(1))));
    EXPECT_FALSE(b.Intersects(Bounds::FromCenterSize({3, 0, 0}, Vec3(1))));
}

TEST(ModelBuild, PlacesColoursAndScalesEachPart) {
    ModelDescription tractor{
        "tractor",
        {{PrimitiveShape::Box, {2, 1, 3}, {0, 0.5f, 0}, {0, 0, 0}, {1, 0, 0, 1}},
         {PrimitiveShape::Cylinder, {1, 0.5f, 1}, {1.25f, 0.5f, 1}, {0, 0, 90}, {0, 0, 0, 1}},
         {PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}, {0, 1.25f, 0}, {0, 0, 0}, {1, 1, 0, 1}}}};
    MeshData m = BuildModel(tractor);
    // The parts name no segment count, so these calls spell out the detail that BuildModel has to
    // choose by default.
    EXPECT_EQ(m.TriangleCount(), MakeBox(Vec3(1)).TriangleCount() +
                                     MakeCylinder(0.5f, 1, 12).TriangleCount() +
                                     MakeSphere(0.5f, 1).TriangleCount());
    EXPECT_TRUE(NormalsMatchWinding(m));
    EXPECT_GT(SignedVolume(m), 0);
    // The wheel, turned on its side, sticks out to x = 1.25 + 0.25 (its half height).
    EXPECT_NEAR(m.bounds.max.x, 1.5f, 1e-4f);
    // The sphere's centre at 1.25 plus its radius 0.25 sets the top; the box's half depth sets the
    // near Z edge.
    EXPECT_NEAR(m.bounds.max.y, 1.5f, 1e-4f);
    EXPECT_NEAR(m.bounds.min.z, -1.5f, 1e-4f);
    int red = 0, black = 0, yellow = 0;
    for (const Vertex& v : m.vertices) {
        red += v.color == Color8{255, 0, 0, 255};
        black += v.color == Color8{0, 0, 0, 255};
        yellow += v.color == Color8{255, 255, 0, 255};
    }
    // Six faces with four corners each, since corners are not shared between faces with different
    // normals.
    EXPECT_EQ(red, 24);
    EXPECT_GT(black, 0);
    EXPECT_GT(yellow, 0);
    // The three counts add up to the whole mesh, so no vertex has a colour outside its part's.
    EXPECT_EQ(red + black + yellow, static_cast<int>(m.vertices.size()));
}

TEST(ModelBuild, MirroredPartStillFacesOutward) {
    // A negative size mirrors the box, which reverses its winding. Unless the builder turns the
    // triangles back, the volume comes out as -1.
    ModelDescription flipped{"flip", {{PrimitiveShape::Box, {-1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {}}}};
    MeshData m = BuildModel(flipped);
    EXPECT_NEAR(SignedVolume(m), 1.0f, 1e-4f);
    EXPECT_TRUE(NormalsMatchWinding(m));
}

TEST(ModelBuild, FlatPlanePartKeepsItsNormal) {
    // The height of 0 cannot be inverted, so a normal scaled by its inverse would be lost; the
    // result must still point up.
    ModelDescription pad{"pad", {{PrimitiveShape::Plane, {3, 0, 2}, {0, 0.01f, 0}, {0, 0, 0}, {}}}};
    MeshData m = BuildModel(pad);
    ASSERT_FALSE(m.vertices.empty());
    for (const Vertex& v : m.vertices)
        EXPECT_GT(v.normal.y, 0.999f);
}
