// Internal: the Detour objects behind a NavMesh, shared with the agent simulation. No compatibility
// promise; include only from engine/nav sources.
#pragma once

#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace engine::detail {

struct DetourMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxQueryNodes = 8192;

struct NavMeshCore {
    NavMeshSettings settings;
    std::unique_ptr<dtNavMesh, DetourMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query;
    dtQueryFilter filter;
    uint64_t version = 1;
    float tileWidth = 0;

    // Nearest polygon and point within the extents; false when none.
    bool Nearest(const float* point, const float* extents, dtPolyRef& ref, float* nearest) const {
        if (!query)
            return false;
        ref = 0;
        if (dtStatusFailed(query->findNearestPoly(point, extents, &filter, &ref, nearest)))
            return false;
        return ref != 0;
    }
};

inline void ToDt(Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vec3 FromDt(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}

} // namespace engine::detail
