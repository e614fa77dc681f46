// engine/nav/NavMesh: the navigation server's mesh. Owns a tiled navigation mesh (Recast/Detour
// underneath) baked from walkable ground boxes and obstacle boxes, rebuilt tile by tile where the
// ground changes, and path and nearest-point queries on it. Knows nothing of scene objects or agents
// (NavAgents moves agents; NavigationSystem mirrors components).
// Main thread only; any phase.
#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

struct NavMeshSettings {
    float cellSize = 0.3f;    // horizontal voxel size; smaller finds narrower gaps and bakes slower
    float cellHeight = 0.1f;  // vertical voxel size; heights off whole cells read up to one cell high
    float agentRadius = 0.5f; // the mesh keeps this far from obstacles and edges
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;  // highest step an agent walks up
    float agentMaxSlope = 45.0f; // degrees
    int tileCells = 64;          // tile width in cells; a ground change rebuilds only the tiles it touches
};

// A box in the world: walkable ground on its top face, or an obstacle filling its volume.
struct NavBox {
    Vec3 center{0.0f};
    Vec3 halfExtents{0.5f};
    Quat rotation = kIdentityRotation;
};

struct NavBounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
};

struct NavMeshSource {
    std::vector<NavBox> ground;
    std::vector<NavBox> obstacles;
};

enum class NavPathStatus {
    Complete = 0, // reaches the destination
    Partial = 1,  // the destination cannot be reached; ends at the nearest reachable point
    Invalid = 2,  // no path at all: start or destination not on the mesh
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners; // from the start to the end, both included
    float Length() const {
        float total = 0;
        for (size_t i = 1; i < corners.size(); ++i)
            total += glm::length(corners[i] - corners[i - 1]);
        return total;
    }
};

namespace detail {
struct NavMeshCore;
}

class NavMesh {
public:
    explicit NavMesh(NavMeshSettings settings = {});
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshSettings& Settings() const;

    // Throws away the mesh and builds every tile the source covers. Returns the number of tiles that
    // ended up with walkable polygons.
    int Bake(const NavMeshSource& source);
    // Rebuilds, from the whole source, only the tiles that overlap the box [changedMin, changedMax]
    // (grown by the agent radius): new ground joins, removed ground leaves. Returns tiles rebuilt.
    int Rebake(const NavMeshSource& source, Vec3 changedMin, Vec3 changedMax);
    // The same for several changed boxes; a tile touched by more than one is rebuilt once.
    int Rebake(const NavMeshSource& source, const std::vector<NavBounds>& changed);
    void Clear();

    int TileCount() const;
    int PolygonCount() const;
    // Changes with every bake, rebake or clear; agents compare it to know their polygons went stale.
    uint64_t Version() const;

    // Start and end are snapped to the mesh within `searchExtents` (half sizes of a box).
    NavPath FindPath(Vec3 from, Vec3 to, Vec3 searchExtents = Vec3(2, 4, 2)) const;
    // The nearest point on the mesh within the box of half size `searchExtents`, or none.
    std::optional<Vec3> NearestPoint(Vec3 point, Vec3 searchExtents = Vec3(2, 4, 2)) const;

    detail::NavMeshCore& Core() const { return *_core; }

private:
    std::unique_ptr<detail::NavMeshCore> _core;
};

} // namespace engine
