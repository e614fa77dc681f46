/*
 * Decides whether two placed solids overlap, where a ray first enters one, and what world-aligned
 * box encloses one. The three functions at the end switch on the solid's kind and hand over to one
 * routine per kind or pair of kinds, built on small closest-point helpers. Spheres and capsules
 * count as a point or segment thickened by a radius, so their overlap tests compare a squared
 * distance with a squared radius and need no square root. Tests against a box first move the other
 * shape into the box's frame. Nothing is stored between calls.
 */
#include "engine/physics/detail/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::detail {

namespace {

Vec3 ToLocal(const WorldSolid& box, Vec3 world) {
    // The transpose stands in for the inverse, which holds only while the axes are orthonormal; a
    // scaled or skewed matrix would give wrong local positions.
    return glm::transpose(box.axes) * (world - box.center);
}

Vec3 ClosestOnBox(Vec3 local, Vec3 halfExtents) {
    // A point already inside the box comes back unchanged, so its distance to the box is zero.
    return glm::clamp(local, -halfExtents, halfExtents);
}

float DistanceSquared(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    return glm::dot(d, d);
}

Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A segment of almost no length is treated as its start point, which avoids dividing by zero
    // below.
    if (len2 <= 1e-12f)
        return a;
    // Clamping keeps the result on the segment. From (0,0,0) to (4,0,0) with p = (6,1,0), 24 / 16
    // = 1.5 becomes 1 and the far end is returned.
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments p1q1 and p2q2 (the classic clamped closest-point solution).
float SegmentSegmentDistanceSquared(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    const float eps = 1e-12f;
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= eps && e <= eps)
        return glm::dot(r, r);
    // The first segment is a point here, and e must exceed eps because the case of two points has
    // already returned.
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments make the denominator vanish. Any s may start the search then, so 0
            // is taken and t follows from it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves its range it is pinned to that end, and s must be solved again for the
            // pinned point; keeping the old s would overstate the distance.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return DistanceSquared(p1 + d1 * s, p2 + d2 * t);
}

// Squared distance from a segment to a box, in the box's frame. The distance to a convex set is
// convex along the segment, so a golden-section search finds its minimum.
float SegmentBoxDistanceSquared(Vec3 a, Vec3 b, Vec3 halfExtents) {
    auto at = [&](float t) {
        Vec3 p = a + (b - a) * t;
        return DistanceSquared(p, ClosestOnBox(p, halfExtents));
    };
    const float ratio = 0.6180339887f;
    float lo = 0, hi = 1;
    // Golden-section probes sit at about 0.382 and 0.618. When one end moves in, the surviving
    // probe lands where the other is needed, so each turn costs one new evaluation.
    float x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    // A probe at distance zero lies in the box and nothing can be lower, so the search stops
    // early. Otherwise 40 turns shrink the interval to about 4e-9 of the segment.
    for (int i = 0; i < 40 && f1 > 0 && f2 > 0; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - ratio * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + ratio * (hi - lo);
            f2 = at(x2);
        }
    }
    // The probes approach the ends without reaching them, so both ends are measured too, for a
    // segment whose nearest point is an endpoint.
    return std::min({f1, f2, at(0.0f), at(1.0f)});
}

// Projects both boxes on each candidate axis and reports separation as soon as the centre distance
// reaches the sum of the projected half-sizes. Using >= makes boxes that only touch count as
// apart.
bool BoxBox(const WorldSolid& a, const WorldSolid& b) {
    // Separating axes: 3 + 3 face normals and 9 edge cross products.
    const float eps = 1e-6f;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Entry [i][j] is the cosine between axis i of a and axis j of b, so all the
            // projections below can be worked out in a's frame.
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]);
        }
    Vec3 d = b.center - a.center;
    float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i];
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) >= ra + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        float rb = eb[j];
        // The centre offset is held in a's frame, so it is projected on b's axis j through column
        // j of r.
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >= ra + rb)
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is a's axis i crossed with b's axis j and is left unnormalised; both sides
            // of the comparison carry the same scale. The box edges parallel to either factor add
            // nothing to the radii.
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            // Near-parallel edges make a degenerate axis (both sides ~0); eps keeps it from separating.
            if (dist >= ra + rb + eps)
                return false;
        }
    }
    return true;
}

bool BoxSphere(const WorldSolid& box, const WorldSolid& sphere) {
    Vec3 local = ToLocal(box, sphere.center);
    return DistanceSquared(local, ClosestOnBox(local, box.halfExtents)) < sphere.radius * sphere.radius;
}

bool BoxCapsule(const WorldSolid& box, const WorldSolid& capsule) {
    Vec3 a = ToLocal(box, capsule.SegmentA());
    Vec3 b = ToLocal(box, capsule.SegmentB());
    return SegmentBoxDistanceSquared(a, b, box.halfExtents) < capsule.radius * capsule.radius;
}

bool SphereSphere(const WorldSolid& a, const WorldSolid& b) {
    float r = a.radius + b.radius;
    return DistanceSquared(a.center, b.center) < r * r;
}

bool SphereCapsule(const WorldSolid& sphere, const WorldSolid& capsule) {
    float r = sphere.radius + capsule.radius;
    Vec3 closest = ClosestOnSegment(sphere.center, capsule.SegmentA(), capsule.SegmentB());
    return DistanceSquared(sphere.center, closest) < r * r;
}

bool CapsuleCapsule(const WorldSolid& a, const WorldSolid& b) {
    float r = a.radius + b.radius;
    return SegmentSegmentDistanceSquared(a.SegmentA(), a.SegmentB(), b.SegmentA(), b.SegmentB()) < r * r;
}

// Solves the quadratic for a unit direction, taking the nearer root. From (-3,0,0) along +x at a
// unit sphere at the origin, b = -3, c = 8 and disc = 1, giving distance 2 and normal (-1,0,0).
std::optional<RayContact> RaySphere(Vec3 center, float radius, Vec3 origin, Vec3 direction) {
    Vec3 m = origin - center;
    float b = glm::dot(m, direction);
    float c = glm::dot(m, m) - radius * radius;
    if (c < 0)
        return std::nullopt; // starts inside
    if (b > 0)
        return std::nullopt; // outside and pointing away
    float disc = b * b - c;
    if (disc < 0)
        return std::nullopt;
    float t = std::max(0.0f, -b - std::sqrt(disc));
    Vec3 normal = (origin + direction * t - center) / radius;
    return RayContact{t, normal};
}

// Clips the ray against the three slabs in the box's frame, keeping the latest entry and earliest
// exit. Rotation preserves length, so local distances are also world distances.
std::optional<RayContact> RayBox(const WorldSolid& box, Vec3 origin, Vec3 direction) {
    Vec3 o = ToLocal(box, origin);
    Vec3 d = glm::transpose(box.axes) * direction;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        float h = box.halfExtents[i];
        // A ray parallel to this slab never crosses its faces: it misses if it starts on or
        // outside them, otherwise the slab sets no limit.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] <= -h || o[i] >= h)
                return std::nullopt;
            continue;
        }
        float t1 = (-h - o[i]) / d[i];
        float t2 = (h - o[i]) / d[i];
        float sign = -1;
        // Moving in the negative direction meets the +h face first. With h = 1, o = 3 and d = -1
        // the values are 4 and 2, so they are swapped and the normal points to +.
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, t2);
        if (enter > exit)
            return std::nullopt;
    }
    if (enterAxis < 0 || enter < 0)
        return std::nullopt; // starts inside, or the box is behind
    Vec3 localNormal(0.0f);
    localNormal[enterAxis] = enterSign;
    return RayContact{enter, box.axes * localNormal};
}

std::optional<RayContact> RayCapsule(const WorldSolid& capsule, Vec3 origin, Vec3 direction) {
    Vec3 a = capsule.SegmentA(), b = capsule.SegmentB();
    float r = capsule.radius;
    // This must come before the parts are tested: an origin between the caps can be outside both
    // spheres yet inside the capsule.
    if (DistanceSquared(origin, ClosestOnSegment(origin, a, b)) < r * r)
        return std::nullopt;
    std::optional<RayContact> best;
    auto keep = [&](std::optional<RayContact> hit) {
        if (hit && (!best || hit->distance < best->distance))
            best = hit;
    };
    Vec3 ba = b - a, oa = origin - a;
    float baba = glm::dot(ba, ba);
    if (baba > 1e-12f) {
        float bard = glm::dot(ba, direction);
        float baoa = glm::dot(ba, oa);
        float rdoa = glm::dot(direction, oa);
        float oaoa = glm::dot(oa, oa);
        float qa = baba - bard * bard;
        float qb = baba * rdoa - baoa * bard;
        float qc = baba * oaoa - baoa * baoa - r * r * baba;
        float h = qb * qb - qa * qc;
        // qa is near zero when the ray runs along the axis; only the caps can be entered first
        // then.
        if (qa > 1e-12f && h >= 0) {
            float t = (-qb - std::sqrt(h)) / qa;
            float y = baoa + t * bard;
            // y is the hit's position along the axis scaled by the segment's length squared, so 0
            // to baba is the cylinder between the caps. Hits beyond it belong to the spheres.
            if (t >= 0 && y > 0 && y < baba)
                keep(RayContact{t, (oa + direction * t - ba * (y / baba)) / r});
        }
    }
    keep(RaySphere(a, r, origin, direction));
    keep(RaySphere(b, r, origin, direction));
    return best;
}

} // namespace

Aabb BoundsOf(const WorldSolid& s) {
    switch (s.kind) {
    case SolidKind::Box: {
        Vec3 e(0.0f);
        // Each axis adds its absolute reach. A unit half-extent box turned 45 degrees about z
        // reaches 0.707 + 0.707 = 1.414 in x and y.
        for (int j = 0; j < 3; ++j)
            e += glm::abs(s.axes[j]) * s.halfExtents[j];
        return {s.center - e, s.center + e};
    }
    case SolidKind::Sphere:
        return {s.center - Vec3(s.radius), s.center + Vec3(s.radius)};
    case SolidKind::Capsule: {
        Vec3 a = s.SegmentA(), b = s.SegmentB();
        return {glm::min(a, b) - Vec3(s.radius), glm::max(a, b) + Vec3(s.radius)};
    }
    }
    return {};
}

bool Overlaps(const WorldSolid& a, const WorldSolid& b) {
    // Swapping puts the lower enumerator first, so only half the mixed pairs need a routine. The
    // order Box, Sphere, Capsule in SolidKind is therefore relied on, and the recursion goes one
    // level at most.
    if (a.kind > b.kind)
        return Overlaps(b, a);
    switch (a.kind) {
    case SolidKind::Box:
        switch (b.kind) {
        case SolidKind::Box:
            return BoxBox(a, b);
        case SolidKind::Sphere:
            return BoxSphere(a, b);
        case SolidKind::Capsule:
            return BoxCapsule(a, b);
        }
        break;
    case SolidKind::Sphere:
        return b.kind == SolidKind::Sphere ? SphereSphere(a, b) : SphereCapsule(a, b);
    case SolidKind::Capsule:
        return CapsuleCapsule(a, b);
    }
    return false;
}

std::optional<RayContact> Raycast(const WorldSolid& solid, Vec3 origin, Vec3 direction, float maxDistance) {
    std::optional<RayContact> hit;
    switch (solid.kind) {
    case SolidKind::Box:
        hit = RayBox(solid, origin, direction);
        break;
    case SolidKind::Sphere:
        hit = RaySphere(solid.center, solid.radius, origin, direction);
        break;
    case SolidKind::Capsule:
        hit = RayCapsule(solid, origin, direction);
        break;
    }
    // The kind-specific routines ignore the range, so the limit is applied once here; a hit at
    // exactly maxDistance is kept.
    if (hit && hit->distance > maxDistance)
        return std::nullopt;
    return hit;
}

} // namespace engine::detail
