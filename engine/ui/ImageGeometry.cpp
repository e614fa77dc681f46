/*
 * Builds the triangle lists for plain, sliced, filled and rounded images, and answers area and
 * point queries on such shapes. Every three vertices make one triangle, in y-down rectangle space,
 * and the Append functions add to the list without clearing it, so shapes can be gathered in one.
 * Partial and rounded shapes take their UVs from where a point lies in the full rectangle, so the
 * picture is cropped by the shape and not squeezed into it.
 */
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// The radial sweep is worked out with y up (angles as in maths class) and mirrored into y-down UI space.
Vec2 Mirror(const UiRect& rect, Vec2 p) {
    // Flips about the rectangle's middle, so the result stays inside it: with y from 10 to 30, 12
    // becomes 28.
    return Vec2(p.x, rect.min.y + rect.max.y - p.y);
}

void Triangle(UiTriangles& out, const UiRect& rect, const SpriteUv& uv, Vec2 a, Vec2 b, Vec2 c) {
    for (Vec2 p : {a, b, c}) {
        Vec2 m = Mirror(rect, p);
        // The UV is read after mirroring; taken from the unmirrored point, the picture would
        // appear upside down.
        out.push_back({m, uv.At(rect.PointToNormalized(m))});
    }
}

// Where a ray from the centre at `angle` (radians, 0 = +x, counter-clockwise) leaves the rectangle.
Vec2 EdgePoint(const UiRect& rect, float angle) {
    Vec2 c = rect.Center();
    Vec2 half = rect.Size() * 0.5f;
    Vec2 d(std::cos(angle), std::sin(angle));
    // A ray almost parallel to an axis never meets that pair of sides, so a huge distance lets the
    // other pair win and avoids dividing by zero. The nearer side is the exit: with half sizes 50
    // and 20 at 45 degrees the distances are about 70.7 and 28.3, giving the centre plus (20, 20).
    float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

} // namespace

void AppendQuad(UiTriangles& out, const UiRect& rect, const SpriteUv& uv) {
    Vec2 a = rect.min, b(rect.max.x, rect.min.y), c = rect.max, d(rect.min.x, rect.max.y);
    Vec2 ua = uv.min, ub(uv.max.x, uv.min.y), uc = uv.max, ud(uv.min.x, uv.max.y);
    out.insert(out.end(), {{a, ua}, {b, ub}, {c, uc}, {a, ua}, {c, uc}, {d, ud}});
}

void AppendSliced(UiTriangles& out, const UiRect& rect, const SpriteUv& uv, const SliceBorders& borders,
                  bool fillCenter) {
    float l = borders.left, r = borders.right, b = borders.bottom, t = borders.top;
    float w = rect.Width(), h = rect.Height();
    // Borders too wide for the rectangle shrink in proportion so that they meet without crossing:
    // 30 and 30 in a width of 40 become 20 and 20, and the middle column vanishes. The UV cuts
    // stay put, so the corner art is squeezed, not cropped. The second test keeps the division off
    // zero.
    if (l + r > w && l + r > 0) {
        float k = w / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > h && b + t > 0) {
        float k = h / (b + t);
        b *= k;
        t *= k;
    }
    float xs[4] = {rect.min.x, rect.min.x + l, rect.max.x - r, rect.max.x};
    float ys[4] = {rect.min.y, rect.min.y + t, rect.max.y - b, rect.max.y};
    Vec2 uvSize = uv.max - uv.min;
    // Border fractions are relative to the sprite's own UV range: 0.25 of a range from 0.5 to 1
    // cuts at 0.625.
    float us[4] = {uv.min.x, uv.min.x + uvSize.x * borders.uvLeft, uv.max.x - uvSize.x * borders.uvRight,
                   uv.max.x};
    float vs[4] = {uv.min.y, uv.min.y + uvSize.y * borders.uvTop, uv.max.y - uvSize.y * borders.uvBottom,
                   uv.max.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter)
                continue;
            UiRect cell{Vec2(xs[i], ys[j]), Vec2(xs[i + 1], ys[j + 1])};
            // A zero border or a squeezed-out middle leaves cells with no area.
            if (cell.IsEmpty())
                continue;
            AppendQuad(out, cell, SpriteUv{Vec2(us[i], vs[j]), Vec2(us[i + 1], vs[j + 1])});
        }
    }
}

void AppendFilled(UiTriangles& out, const UiRect& rect, const SpriteUv& uv, FillMethod method,
                  FillOrigin origin, float amount, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || rect.IsEmpty())
        return;
    // Straight fills cut the rectangle down to one part. An origin that doesn't suit the method
    // falls to the else branch: left for horizontal, bottom for vertical.
    if (method != FillMethod::Radial360) {
        UiRect part = rect;
        if (method == FillMethod::Horizontal) {
            float w = rect.Width() * amount;
            if (origin == FillOrigin::Right)
                part.min.x = rect.max.x - w;
            else
                part.max.x = rect.min.x + w;
        } else {
            float h = rect.Height() * amount;
            if (origin == FillOrigin::Top)
                part.max.y = rect.min.y + h;
            else
                part.min.y = rect.max.y - h;
        }
        // For x from 0 to 200, a quarter filled from the right covers 150 to 200 and shows the
        // last quarter of the texture.
        SpriteUv partUv{uv.At(rect.PointToNormalized(part.min)), uv.At(rect.PointToNormalized(part.max))};
        AppendQuad(out, part, partUv);
        return;
    }

    float start = 0;
    switch (origin) {
    case FillOrigin::Bottom:
        start = -kPi / 2;
        break;
    case FillOrigin::Right:
        start = 0;
        break;
    case FillOrigin::Top:
        start = kPi / 2;
        break;
    case FillOrigin::Left:
        start = kPi;
        break;
    }
    // Angles grow counter-clockwise here, so a clockwise fill sweeps negative: a quarter from the
    // bottom runs from -90 to -180 degrees and uncovers the lower left.
    float sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
    // Boundary points: the start, every corner inside the sweep, the end; a fan from the centre joins them.
    std::vector<float> angles{start};
    Vec2 c = rect.Center();
    float cornerAngles[4];
    // Corners are named as if y ran up, like the angles; Triangle mirrors them later. Their angles
    // depend on the aspect ratio, so they are computed and not assumed to be 45 degrees.
    Vec2 corners[4] = {rect.max, Vec2(rect.min.x, rect.max.y), rect.min, Vec2(rect.max.x, rect.min.y)};
    for (int k = 0; k < 4; ++k)
        cornerAngles[k] = std::atan2(corners[k].y - c.y, corners[k].x - c.x);
    std::vector<float> inside;
    for (float a : cornerAngles) {
        // Distance from the start along the sweep direction, in 0..2π.
        float rel = clockwise ? start - a : a - start;
        rel = std::fmod(rel, 2 * kPi);
        if (rel < 0)
            rel += 2 * kPi;
        // Without the corners a straight edge would cut them off. One that coincides with the
        // start or end is left out, as it would only repeat a point. In a square half filled
        // clockwise from the bottom, the corners at 45 and 135 degrees along the sweep are kept.
        if (rel > 1e-5f && rel < std::fabs(sweep) - 1e-5f)
            inside.push_back(rel);
    }
    // The corners were gathered in a fixed order; the fan needs them in sweep order or its
    // triangles would overlap.
    std::sort(inside.begin(), inside.end());
    for (float rel : inside)
        angles.push_back(clockwise ? start - rel : start + rel);
    angles.push_back(start + sweep);
    for (size_t k = 0; k + 1 < angles.size(); ++k) {
        Vec2 a = EdgePoint(rect, angles[k]);
        Vec2 b = EdgePoint(rect, angles[k + 1]);
        // Keep every triangle counter-clockwise whichever way the fill runs.
        if (clockwise)
            Triangle(out, rect, uv, c, b, a);
        else
            Triangle(out, rect, uv, c, a, b);
    }
}

namespace {

// Points around a rounded rectangle, clockwise on screen from the top-left corner's left end; every
// corner gets the same number of points so an inner and an outer outline pair up into a band.
void RoundedOutline(std::vector<Vec2>& points, const UiRect& rect, float radius, int segments) {
    points.clear();
    const Vec2 centres[4] = {rect.min + Vec2(radius), Vec2(rect.max.x - radius, rect.min.y + radius),
                             rect.max - Vec2(radius), Vec2(rect.min.x + radius, rect.max.y - radius)};
    for (int corner = 0; corner < 4; ++corner) {
        // y runs down, so a growing angle turns clockwise on screen: left, up, right, down.
        const float start = kPi * (1.0f + 0.5f * static_cast<float>(corner));
        for (int i = 0; i <= segments; ++i) {
            // With no segments each corner yields a single point, and the division by zero is
            // avoided. Otherwise it yields segments + 1, both arc ends included.
            float a = segments > 0 ? start + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(segments)
                                   : start;
            points.push_back(centres[corner] + Vec2(std::cos(a), std::sin(a)) * radius);
        }
    }
}

float ClampRadius(const UiRect& rect, float radius) {
    // A radius of 30 in a 100 by 40 rectangle becomes 20. The sides must not be negative, because
    // std::clamp is undefined when its upper bound is below its lower one.
    return std::clamp(radius, 0.0f, std::min(rect.Width(), rect.Height()) * 0.5f);
}

} // namespace

UiRect GrowRect(const UiRect& rect, float amount) {
    UiRect grown{rect.min - Vec2(amount), rect.max + Vec2(amount)};
    Vec2 centre = rect.Center();
    // A negative amount shrinks, and this stops the sides from crossing: 0 to 10 shrunk by 8
    // collapses to 5 and 5 instead of turning inside out.
    grown.min = glm::min(grown.min, centre);
    grown.max = glm::max(grown.max, centre);
    return grown;
}

void AppendRounded(UiTriangles& out, const UiRect& rect, const SpriteUv& uv, float radius, float stroke) {
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    radius = ClampRadius(rect, radius);
    // About one segment per 6 units of arc keeps the edge smooth at any size the UI uses.
    const int segments =
        radius > 0 ? std::clamp(static_cast<int>(std::ceil(radius * kPi / 12.0f)), 2, 24) : 0;
    const auto vertex = [&](Vec2 p) { return UiVertex{p, uv.At(rect.PointToNormalized(p))}; };
    // Where two corners meet without a straight edge between them (pills, circles) the points repeat;
    // their empty triangles are left out.
    const auto triangle = [&](Vec2 a, Vec2 b, Vec2 c) {
        if (std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) > 1e-6f)
            out.insert(out.end(), {vertex(a), vertex(b), vertex(c)});
    };
    // Kept between calls: the HUD redraws its rounded images every frame.
    static thread_local std::vector<Vec2> outer, inner;
    outer.clear();
    RoundedOutline(outer, rect, radius, segments);
    const size_t n = outer.size();
    // A stroke that reaches the middle leaves no hole, so the shape is drawn solid: 10 in a height
    // of 20 already counts.
    const bool band = stroke > 0 && stroke * 2 < std::min(rect.Width(), rect.Height());
    if (!band) {
        // The shape is convex, so a fan from its centre covers it without overlap.
        const Vec2 centre = rect.Center();
        for (size_t i = 0; i < n; ++i)
            triangle(centre, outer[i], outer[(i + 1) % n]);
        return;
    }
    const UiRect innerRect = GrowRect(rect, -stroke);
    inner.clear();
    // Taking the stroke off the radius keeps both arcs on the same centres and the band evenly
    // wide. Once the stroke reaches the radius the inner corners are square, with repeated points
    // that keep the pairing by index.
    RoundedOutline(inner, innerRect, std::max(0.0f, radius - stroke), segments);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        triangle(outer[i], outer[j], inner[j]);
        triangle(outer[i], inner[j], inner[i]);
    }
}

bool RoundedContains(const UiRect& rect, float radius, Vec2 p) {
    if (!rect.Contains(p))
        return false;
    radius = ClampRadius(rect, radius);
    // Symmetry folds all four corners into one, and q is the offset from that corner's arc centre.
    // In a 100 by 40 rectangle with radius 10, a point (48, 18) from the middle gives (8, 8),
    // about 11.3 long, so it is outside.
    const Vec2 q = glm::abs(p - rect.Center()) - (rect.Size() * 0.5f - Vec2(radius));
    // Only a point beyond the arc centre on both axes can be cut off by the round corner.
    if (q.x <= 0 || q.y <= 0)
        return true;
    return glm::length(q) <= radius * 1.0001f;
}

float TrianglesArea(const UiTriangles& tris) {
    float area = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        // The absolute value makes winding irrelevant; overlapping triangles count twice.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

bool TrianglesContain(const UiTriangles& tris, Vec2 p) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        auto cross = [](Vec2 o, Vec2 u, Vec2 v) {
            return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
        };
        float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        bool neg = d1 < 0 || d2 < 0 || d3 < 0;
        bool pos = d1 > 0 || d2 > 0 || d3 > 0;
        // Mixed signs mean the point is outside. Either winding works, and a point on an edge,
        // where a cross product is zero, counts as inside.
        if (!(neg && pos))
            return true;
    }
    return false;
}

} // namespace engine
