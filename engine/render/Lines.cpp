/*
 * Turns a polyline into a ribbon with one pair of vertices per point and one quad between
 * neighbouring pairs. Points are first filtered into a reused buffer, then each gets a sideways
 * offset from the directions of the segments meeting there. The index pass relies on that strict
 * two-per-point layout. Output is appended, so several lines can share one mesh.
 */
#include "engine/render/Lines.h"

#include <algorithm>

namespace engine {

void AppendLine(MeshData& out, const std::vector<Vec3>& input, const LineStyle& style, Vec3 viewPosition) {
    // Reused from call to call: a line drawn every frame allocates nothing once its buffer has grown.
    static thread_local std::vector<Vec3> points;
    points.clear();
    // Near-coincident neighbours are dropped because normalising a zero-length segment below would
    // give NaN.
    for (Vec3 p : input)
        if (points.empty() || glm::length(p - points.back()) > 1e-5f)
            points.push_back(p);
    // A loop is closed by repeating its first point, unless the input already ends there; two
    // points stay a single segment.
    if (style.loop && points.size() > 2 && glm::length(points.front() - points.back()) > 1e-5f)
        points.push_back(points.front());
    const size_t n = points.size();
    if (n < 2 || style.width <= 0)
        return;

    auto sideOf = [&](Vec3 along, Vec3 at) {
        Vec3 facing =
            style.alignment == LineAlignment::Ground ? Vec3(0, 1, 0) : glm::normalize(viewPosition - at);
        Vec3 side = glm::cross(facing, along);
        float len = glm::length(side);
        // A segment running along the facing direction has no usable cross product, so X stands
        // in.
        return len > 1e-6f ? side / len : Vec3(1, 0, 0);
    };
    const float half = style.width * 0.5f;
    const auto base = static_cast<uint32_t>(out.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        Vec3 in = i > 0 ? glm::normalize(points[i] - points[i - 1]) : Vec3(0);
        Vec3 outDir = i + 1 < n ? glm::normalize(points[i + 1] - points[i]) : Vec3(0);
        // Both ends of a loop take the same pair of directions, so the seam is mitred like the
        // other joins.
        if (style.loop && (i == 0 || i + 1 == n)) {
            in = glm::normalize(points[n - 1] - points[n - 2]);
            outDir = glm::normalize(points[1] - points[0]);
        }
        Vec3 sideIn = i > 0 || style.loop ? sideOf(in, points[i]) : Vec3(0);
        Vec3 sideOut = i + 1 < n || style.loop ? sideOf(outDir, points[i]) : Vec3(0);
        Vec3 side = glm::length(sideIn) < 0.5f    ? sideOut
                    : glm::length(sideOut) < 0.5f ? sideIn
                                                  : sideIn + sideOut;
        float len = glm::length(side);
        side = len > 1e-6f ? side / len : sideOut;
        // Mitre: widen the join so both segments keep their width, but not without limit at hairpins.
        float cosHalf = glm::length(sideIn) > 0.5f ? std::max(0.25f, glm::dot(side, sideIn)) : 1.0f;
        // At a 90 degree turn cosHalf is about 0.707, so a half width of 0.1 becomes 0.141; the
        // 0.25 floor caps the offset at four times half.
        Vec3 offset = side * (half / cosHalf);
        // The gradient goes by point index, not by distance, so uneven spacing stretches it.
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        Rgba c{style.color.r + (style.endColor.r - style.color.r) * t,
               style.color.g + (style.endColor.g - style.color.g) * t,
               style.color.b + (style.endColor.b - style.color.b) * t,
               style.color.a + (style.endColor.a - style.color.a) * t};
        Color8 c8 = Color8::From(c);
        Vec3 normal = style.alignment == LineAlignment::Ground ? Vec3(0, 1, 0)
                                                               : glm::normalize(viewPosition - points[i]);
        out.vertices.push_back({points[i] - offset, normal, c8});
        out.vertices.push_back({points[i] + offset, normal, c8});
        out.bounds.Encapsulate(points[i] - offset);
        out.bounds.Encapsulate(points[i] + offset);
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        uint32_t a = base + i * 2, b = a + 1, c = a + 2, d = a + 3;
        out.indices.insert(out.indices.end(), {a, c, b, b, c, d});
    }
}

} // namespace engine
