/*
 * Bakes boxes into a tiled Detour mesh with Recast and answers path and nearest-point queries on
 * it. Bake empties the mesh and rebuilds over the bounds of the whole source, while Rebake finds
 * the tiles a change touches, builds their data in parallel through TileBuilder and swaps them
 * into the mesh one by one. Both raise the version, so a holder of old results can tell that the
 * mesh changed. Queries share the core's query object and filter, and they find only polygons
 * carrying the walkable flag that TileBuilder sets.
 */
#include "engine/nav/NavMesh.h"

#include "engine/base/Aside.h"
#include "engine/base/Log.h"
#include "engine/nav/detail/NavMeshCore.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

namespace {

// Recast objects must go back through the rcFree function that matches their rcAlloc. With these
// deleters every early return in TileBuilder::Build releases what was made so far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

constexpr int kMaxPathCorners = 256;

// Starts inside out (min above max), so the first Add sets both ends and Empty stays true until
// then.
struct Bounds {
    Vec3 min{1e30f};
    Vec3 max{-1e30f};
    bool Empty() const { return min.x > max.x; }
    void Add(Vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// The eight corners of a box, then its twelve triangles wound so Recast sees each face's normal
// pointing out of the box (it decides walkability from that normal).
struct BoxMesh {
    float verts[24];
    int tris[36];
};

// Bit 0, 1 and 2 of a corner's index choose the positive side in x, y and z: corner 5 (binary 101)
// is +x, -y, +z. The rotation is normalised first so that a quaternion of another length does not
// scale the box.
BoxMesh MeshOf(const NavBox& box) {
    BoxMesh m{};
    glm::mat3 axes = glm::mat3_cast(glm::normalize(box.rotation));
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        Vec3 local((i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                   (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                   (i & 4) ? box.halfExtents.z : -box.halfExtents.z);
        corners[i] = box.center + axes * local;
        detail::ToDt(corners[i], &m.verts[i * 3]);
    }
    // Each face as its four corners in turn (corner bits: x 1, y 2, z 4) and its local outward normal.
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const Vec3 normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    int t = 0;
    for (int f = 0; f < 6; ++f) {
        const int* q = faces[f];
        Vec3 outward = axes * normals[f];
        int order[4] = {q[0], q[1], q[2], q[3]};
        // The face table does not keep one winding, so the cross product of two edges is checked
        // against the outward normal. For half extents of 1 without rotation, face 0 (corners 0,
        // 2, 6, 4) gives (4, 0, 0) against (-1, 0, 0), a negative dot product, and becomes 0, 4,
        // 6, 2. Swapping the second and fourth corner reverses the loop but keeps the 0-2 diagonal
        // the triangles are split along.
        Vec3 e0 = corners[order[1]] - corners[order[0]];
        Vec3 e1 = corners[order[2]] - corners[order[0]];
        if (glm::dot(glm::cross(e0, e1), outward) < 0)
            std::swap(order[1], order[3]);
        const int tri[6] = {order[0], order[1], order[2], order[0], order[2], order[3]};
        for (int k = 0; k < 6; ++k)
            m.tris[t++] = tri[k];
    }
    return m;
}

// Axis-aligned bounds of the turned box, taken from its eight corners: a box with half extents of
// 1 turned 45 degrees about y reaches about 1.41 in x and z.
Bounds BoundsOf(const NavBox& box) {
    Bounds b;
    BoxMesh m = MeshOf(box);
    for (int i = 0; i < 8; ++i)
        b.Add(detail::FromDt(&m.verts[i * 3]));
    return b;
}

// The box's outline on the ground: the convex hull of its corners seen from above, as Recast points
// (y left at 0). Returns the number of points written to `out` (room for 8).
int FootprintOf(const NavBox& box, float* out) {
    const BoxMesh m = MeshOf(box);
    Vec2 points[8];
    for (int i = 0; i < 8; ++i)
        points[i] = Vec2(m.verts[i * 3], m.verts[i * 3 + 2]);
    std::sort(std::begin(points), std::end(points),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive when o, a, b turn left, zero when they lie on one line or two of them coincide.
    auto turn = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    Vec2 hull[16];
    int n = 0;
    for (int pass = 0; pass < 2; ++pass) { // the lower chain left to right, then the upper one back
        const int start = n;
        for (int k = 0; k < 8; ++k) {
            const Vec2 p = points[pass == 0 ? k : 7 - k];
            // Drops the last hull point unless it makes a real left turn, which also removes
            // collinear and repeated points. An upright box seen from above has its eight corners
            // in four coinciding pairs, and this leaves exactly four.
            while (n >= start + 2 && turn(hull[n - 2], hull[n - 1], p) <= 1e-6f)
                --n;
            hull[n++] = p;
        }
        --n; // each chain's last point starts the other
    }
    for (int i = 0; i < n; ++i) {
        out[i * 3] = hull[i].x;
        out[i * 3 + 1] = 0;
        out[i * 3 + 2] = hull[i].y;
    }
    return n;
}

// Ignores height, and boxes that only touch count as overlapping.
bool OverlapsXZ(const Bounds& a, const float* bmin, const float* bmax) {
    return a.min.x <= bmax[0] && a.max.x >= bmin[0] && a.min.z <= bmax[2] && a.max.z >= bmin[2];
}

} // namespace

namespace detail {

// Voxelises the boxes around one tile and turns the walkable surface into Detour tile data. The
// stages in Build each consume the result of the one before, so their order is fixed. Apart from
// the Recast context it holds only settings and the cell counts derived from them, so one builder
// can build many tiles in turn.
class TileBuilder {
public:
    TileBuilder(const NavMeshSettings& s) : _s(s) {
        // World sizes become whole cells, rounded so that the agent gets no less room than asked:
        // height and radius up, climb down. With cells of 0.25, a height of 1.9 is 7.6 and becomes
        // 8 cells, and a climb of 0.4 is 1.6 and becomes 1.
        _walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        _walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
        _walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
        // Each tile is voxelised with this many extra cells on every side, so erosion and region
        // building see what lies just across the edge. Without it neighbouring tiles would erode
        // differently and their borders would not meet.
        _border = _walkableRadius + 3;
    }

    float BorderWidth() const { return static_cast<float>(_border) * _s.cellSize; }

    // The Detour tile data for tile (tx, tz), or null when nothing walkable lies in it.
    unsigned char* Build(const NavMeshSource& source, const std::vector<Bounds>& groundBounds,
                         const std::vector<Bounds>& obstacleBounds, float minY, float maxY, int tx, int tz,
                         int& dataSize) {
        dataSize = 0;
        const float tw = static_cast<float>(_s.tileCells) * _s.cellSize;
        rcConfig cfg{};
        cfg.cs = _s.cellSize;
        cfg.ch = _s.cellHeight;
        cfg.walkableSlopeAngle = _s.agentMaxSlope;
        cfg.walkableHeight = _walkableHeight;
        cfg.walkableClimb = _walkableClimb;
        cfg.walkableRadius = _walkableRadius;
        // Twelve world units expressed in cells, 48 of them for a cell size of 0.25.
        cfg.maxEdgeLen = static_cast<int>(12.0f / _s.cellSize);
        cfg.maxSimplificationError = 1.3f;
        // Region areas are counted in cells: 64 is the smallest isolated region kept, and regions
        // under 400 are merged into a neighbour where possible.
        cfg.minRegionArea = 8 * 8;
        cfg.mergeRegionArea = 20 * 20;
        cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        cfg.tileSize = _s.tileCells;
        cfg.borderSize = _border;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.tileSize + cfg.borderSize * 2;
        cfg.detailSampleDist = _s.cellSize * 6;
        cfg.detailSampleMaxError = _s.cellHeight;
        // The tile's own square grown by the border. With 64 cells of 0.25 a tile is 16 wide; for
        // a border of 5 cells (1.25), tile 1 spans 16 to 32 but is voxelised from 14.75 to 33.25,
        // which is the 74 cells of cfg.width.
        cfg.bmin[0] = static_cast<float>(tx) * tw - BorderWidth();
        cfg.bmin[1] = minY;
        cfg.bmin[2] = static_cast<float>(tz) * tw - BorderWidth();
        cfg.bmax[0] = static_cast<float>(tx + 1) * tw + BorderWidth();
        cfg.bmax[1] = maxY;
        cfg.bmax[2] = static_cast<float>(tz + 1) * tw + BorderWidth();

        // Obstacles alone give nothing to walk on, so a tile without ground nearby skips the
        // costly stages. Rebake treats the null result as an empty tile and still removes the old
        // one.
        bool anyGround = false;
        for (const Bounds& b : groundBounds)
            anyGround = anyGround || OverlapsXZ(b, cfg.bmin, cfg.bmax);
        if (!anyGround)
            return nullptr;

        std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
        if (!rcCreateHeightfield(&_ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return nullptr;
        unsigned char areas[12];
        for (size_t i = 0; i < source.ground.size(); ++i) {
            if (!OverlapsXZ(groundBounds[i], cfg.bmin, cfg.bmax))
                continue;
            BoxMesh m = MeshOf(source.ground[i]);
            // rcMarkWalkableTriangles writes only the triangles that are flat enough, so the rest
            // must already be null. Sides and undersides stay unwalkable this way, and so does a
            // top tilted beyond agentMaxSlope.
            std::fill(std::begin(areas), std::end(areas), RC_NULL_AREA);
            rcMarkWalkableTriangles(&_ctx, cfg.walkableSlopeAngle, m.verts, 8, m.tris, 12, areas);
            rcRasterizeTriangles(&_ctx, m.verts, 8, m.tris, areas, 12, *solid, cfg.walkableClimb);
        }
        // Obstacles rasterise as solid but never walkable, so their tops are not sealed pockets of
        // mesh and the erosion below keeps agents an agent radius away from them.
        for (size_t i = 0; i < source.obstacles.size(); ++i) {
            if (!OverlapsXZ(obstacleBounds[i], cfg.bmin, cfg.bmax))
                continue;
            BoxMesh m = MeshOf(source.obstacles[i]);
            std::fill(std::begin(areas), std::end(areas), RC_NULL_AREA);
            rcRasterizeTriangles(&_ctx, m.verts, 8, m.tris, areas, 12, *solid, cfg.walkableClimb);
        }
        // These filters change the areas of the solid spans. They must run before the compact
        // heightfield is built, since it takes over only the spans still walkable.
        rcFilterLowHangingWalkableObstacles(&_ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&_ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&_ctx, cfg.walkableHeight, *solid);

        std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
        if (!rcBuildCompactHeightfield(&_ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
            return nullptr;
        solid.reset();
        // Inside a closed obstacle the ground under its floor face keeps all the headroom up to its roof:
        // a sealed pocket of mesh an agent snapped to a point nearby could be put in. No ground under it.
        for (size_t i = 0; i < source.obstacles.size(); ++i) {
            if (!OverlapsXZ(obstacleBounds[i], cfg.bmin, cfg.bmax))
                continue;
            float footprint[8 * 3];
            const int corners = FootprintOf(source.obstacles[i], footprint);
            // The range begins one climb below the obstacle so that it includes the ground it
            // stands on: a box from y 0 to 3 with a climb of 0.4 clears -0.4 to 3. Ground further
            // below a raised obstacle stays walkable. This comes before the erosion, which then
            // measures the agent radius from the cleared footprint.
            rcMarkConvexPolyArea(&_ctx, footprint, corners, obstacleBounds[i].min.y - _s.agentMaxClimb,
                                 obstacleBounds[i].max.y, RC_NULL_AREA, *chf);
        }
        if (!rcErodeWalkableArea(&_ctx, cfg.walkableRadius, *chf))
            return nullptr;
        // The region build reads this distance field, so it must exist first. Passing the border
        // size there keeps polygons out of the padding around the tile.
        if (!rcBuildDistanceField(&_ctx, *chf))
            return nullptr;
        if (!rcBuildRegions(&_ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
            return nullptr;
        std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
        if (!rcBuildContours(&_ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
            return nullptr;
        // Nothing is left when filtering and erosion removed all the ground, for example on a
        // strip narrower than the agent.
        if (contours->nconts == 0)
            return nullptr;
        std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
        if (!rcBuildPolyMesh(&_ctx, *contours, cfg.maxVertsPerPoly, *polys))
            return nullptr;
        std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detailMesh(rcAllocPolyMeshDetail());
        if (!rcBuildPolyMeshDetail(&_ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                   *detailMesh))
            return nullptr;
        if (polys->npolys == 0)
            return nullptr;
        // Recast leaves the polygon flags at zero, and the query filter accepts only polygons with
        // kWalkableFlag; without this step no query would find the tile.
        for (int i = 0; i < polys->npolys; ++i)
            polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

        dtNavMeshCreateParams params{};
        params.verts = polys->verts;
        params.vertCount = polys->nverts;
        params.polys = polys->polys;
        params.polyAreas = polys->areas;
        params.polyFlags = polys->flags;
        params.polyCount = polys->npolys;
        params.nvp = polys->nvp;
        params.detailMeshes = detailMesh->meshes;
        params.detailVerts = detailMesh->verts;
        params.detailVertsCount = detailMesh->nverts;
        params.detailTris = detailMesh->tris;
        params.detailTriCount = detailMesh->ntris;
        // Detour takes the agent sizes in world units, unlike cfg, which holds them in cells.
        params.walkableHeight = _s.agentHeight;
        params.walkableRadius = _s.agentRadius;
        params.walkableClimb = _s.agentMaxClimb;
        params.tileX = tx;
        // Detour's second tile axis is called y but runs along world z.
        params.tileY = tz;
        params.tileLayer = 0;
        rcVcopy(params.bmin, polys->bmin);
        rcVcopy(params.bmax, polys->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        // Detour allocates this buffer and the caller owns it: it must be released with dtFree or
        // handed over to the mesh.
        unsigned char* data = nullptr;
        if (!dtCreateNavMeshData(&params, &data, &dataSize))
            return nullptr;
        return data;
    }

private:
    NavMeshSettings _s;
    rcContext _ctx{false};
    int _walkableHeight, _walkableClimb, _walkableRadius, _border;
};

} // namespace detail

// Sets up an empty mesh and throws std::runtime_error when Detour refuses it. Cell sizes are held
// at 0.01 or more because they are divisors, and tileCells is clamped, so 8 becomes 16 and 1000
// becomes 256.
NavMesh::NavMesh(NavMeshSettings settings) : _core(std::make_unique<detail::NavMeshCore>()) {
    settings.cellSize = std::max(settings.cellSize, 0.01f);
    settings.cellHeight = std::max(settings.cellHeight, 0.01f);
    settings.tileCells = std::clamp(settings.tileCells, 16, 256);
    _core->settings = settings;
    _core->tileWidth = static_cast<float>(settings.tileCells) * settings.cellSize;
    _core->mesh.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    // The origin stays at zero because TileBuilder places tile (tx, tz) at tx and tz times the
    // tile width; the two must agree or lookups would search the wrong tile.
    params.orig[0] = params.orig[1] = params.orig[2] = 0;
    params.tileWidth = _core->tileWidth;
    params.tileHeight = _core->tileWidth;
    // Tile and polygon index share one polygon reference. With Detour's default 32-bit references,
    // 4096 tiles take 12 bits and 1024 polygons take 10, which leaves the 10 bits of salt that
    // init demands. Raising either limit makes init fail.
    params.maxTiles = 4096;
    params.maxPolys = 1024;
    if (dtStatusFailed(_core->mesh->init(&params)))
        throw std::runtime_error("NavMesh: could not initialise the tile mesh");
    // The query keeps a pointer to the mesh, so the mesh has to be initialised first and must
    // outlive it.
    _core->query.reset(dtAllocNavMeshQuery());
    if (dtStatusFailed(_core->query->init(_core->mesh.get(), detail::kMaxQueryNodes)))
        throw std::runtime_error("NavMesh: could not initialise the query");
    _core->filter.setIncludeFlags(detail::kWalkableFlag);
    _core->filter.setExcludeFlags(0);
}

NavMesh::~NavMesh() = default;

const NavMeshSettings& NavMesh::Settings() const {
    return _core->settings;
}

// Tiles were added with DT_TILE_FREE_DATA, so Detour frees their data on removal and no buffer
// needs to be taken back here.
void NavMesh::Clear() {
    dtNavMesh& mesh = *_core->mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        // The const cast picks the public getTile; the non-const overload is private to dtNavMesh.
        // Slots without a header hold no tile.
        const dtMeshTile* tile = const_cast<const dtNavMesh&>(mesh).getTile(i);
        if (tile && tile->header)
            mesh.removeTile(mesh.getTileRef(tile), nullptr, nullptr);
    }
    _core->version++;
}

namespace {

// The bounds lie at the same index as their boxes in the source, which TileBuilder::Build relies
// on. The total covers ground and obstacles together.
struct Prepared {
    std::vector<Bounds> ground, obstacles;
    Bounds all;
};

Prepared Prepare(const NavMeshSource& source) {
    Prepared p;
    for (const NavBox& b : source.ground) {
        p.ground.push_back(BoundsOf(b));
        p.all.Add(p.ground.back().min);
        p.all.Add(p.ground.back().max);
    }
    for (const NavBox& b : source.obstacles) {
        p.obstacles.push_back(BoundsOf(b));
        p.all.Add(p.obstacles.back().min);
        p.all.Add(p.obstacles.back().max);
    }
    return p;
}

} // namespace

// Clearing first removes tiles that lie outside the new source, which Rebake alone would not
// visit. Without ground the result is an empty mesh and 0.
int NavMesh::Bake(const NavMeshSource& source) {
    Clear();
    Prepared p = Prepare(source);
    if (p.ground.empty())
        return 0;
    return Rebake(source, p.all.min, p.all.max);
}

int NavMesh::Rebake(const NavMeshSource& source, Vec3 changedMin, Vec3 changedMax) {
    return Rebake(source, std::vector<NavBounds>{{changedMin, changedMax}});
}

// The source must be the complete current set of boxes, because each touched tile is rebuilt from
// nothing but it. For a moved box the changed areas need both its old and its new bounds, or the
// tiles it left keep its shape. Returns the number of tiles added, which leaves out those that
// ended up empty.
int NavMesh::Rebake(const NavMeshSource& source, const std::vector<NavBounds>& changed) {
    detail::NavMeshCore& core = *_core;
    Prepared p = Prepare(source);
    detail::TileBuilder builder(core.settings);
    const float tw = core.tileWidth;
    // A change outside a tile still affects it through the border and the erosion. With a tile
    // width of 16, a radius of 0.5 and a border of 1.25 this is 1.75, so a change from x 17 to 18
    // is searched from 15.25 to 19.75 and rebuilds tiles 0 and 1.
    const float grow = core.settings.agentRadius + builder.BorderWidth();
    // Every tile any change touches, each once.
    std::vector<std::pair<int, int>> tiles;
    for (const NavBounds& box : changed) {
        // The corners of a change may come in either order. Rounding with floor matters below
        // zero, where a plain cast would turn -0.5 into tile 0 instead of -1.
        int x0 = static_cast<int>(std::floor((std::min(box.min.x, box.max.x) - grow) / tw));
        int x1 = static_cast<int>(std::floor((std::max(box.min.x, box.max.x) + grow) / tw));
        int z0 = static_cast<int>(std::floor((std::min(box.min.z, box.max.z) - grow) / tw));
        int z1 = static_cast<int>(std::floor((std::max(box.min.z, box.max.z) + grow) / tw));
        for (int tz = z0; tz <= z1; ++tz)
            for (int tx = x0; tx <= x1; ++tx)
                tiles.emplace_back(tz, tx);
    }
    // Pairs are stored as (tz, tx), so tiles sort row by row; the sort also brings duplicates
    // together for unique.
    std::sort(tiles.begin(), tiles.end());
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    // Recast rounds surfaces up to the next cell; a floor just above a cell line keeps ground laid at
    // whole cell heights (y = 0 above all) exactly where it is, in every tile of every bake.
    const float ch = core.settings.cellHeight;
    // With a cell height of 0.25 and the lowest box at y 0 this is (-4 + 0.01) * 0.25 = -0.9975.
    // Ground at 0 then lies 3.99 cells up and rounds to 4, a surface at 0.0025, with slack so that
    // float error cannot push it to the next cell.
    float minY = (std::floor(((p.all.Empty() ? 0.0f : p.all.min.y) - 1.0f) / ch) + 0.01f) * ch;
    // Leaves room for an agent standing on the highest box.
    float maxY = p.all.Empty() ? 1.0f : p.all.max.y + core.settings.agentHeight;
    // Tiles build independently, several at a time (a level's first bake is a frame's worth of work);
    // they join the mesh in tile order on this thread, as Detour needs.
    struct TileData {
        unsigned char* data = nullptr;
        int size = 0;
    };
    // One slot for each tile, sized before the parallel loop, so each job writes only its own slot
    // and needs no lock.
    std::vector<TileData> built(tiles.size());
    // Frees the buffers that never reached the mesh, also when an exception leaves this function
    // early. Slots already handed over are null, which dtFree ignores.
    struct FreeTiles {
        std::vector<TileData>& tiles;
        ~FreeTiles() {
            for (TileData& t : tiles)
                dtFree(t.data);
        }
    } freeUnadded{built};
    ParallelFor(tiles.size(), [&](std::size_t i) {
        detail::TileBuilder own(core.settings); // its Recast context is not shared
        built[i].data = own.Build(source, p.ground, p.obstacles, minY, maxY, tiles[i].second, tiles[i].first,
                                  built[i].size);
    });
    int added = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const auto [tz, tx] = tiles[i];
        // The old tile goes even when the new one is empty, so removed ground disappears. It must
        // go before addTile, which refuses an occupied position.
        dtTileRef old = core.mesh->getTileRefAt(tx, tz, 0);
        if (old)
            core.mesh->removeTile(old, nullptr, nullptr);
        if (!built[i].data)
            continue;
        // Takes the buffer out of its slot so that FreeTiles cannot free it again. On success the
        // mesh owns it through DT_TILE_FREE_DATA; on failure it is still ours and is freed here.
        unsigned char* data = std::exchange(built[i].data, nullptr);
        if (dtStatusFailed(core.mesh->addTile(data, built[i].size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            LogError("NavMesh: tile (" + std::to_string(tx) + ", " + std::to_string(tz) +
                     ") could not be added");
            continue;
        }
        ++added;
    }
    // Raised even when no tile was added, since old ones may have been removed.
    core.version++;
    return added;
}

// Walks all the tile slots, as unused ones stay in the array with a null header.
int NavMesh::TileCount() const {
    const dtNavMesh& mesh = *_core->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        count += tile && tile->header ? 1 : 0;
    }
    return count;
}

int NavMesh::PolygonCount() const {
    const dtNavMesh& mesh = *_core->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header)
            count += tile->header->polyCount;
    }
    return count;
}

uint64_t NavMesh::Version() const {
    return _core->version;
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls it straight
// into corners. A failure at any stage returns the path as constructed, without corners. Although
// const, it writes to the search nodes of the shared query, so two threads must not call it on the
// same mesh at once.
NavPath NavMesh::FindPath(Vec3 from, Vec3 to, Vec3 searchExtents) const {
    const detail::NavMeshCore& core = *_core;
    NavPath path;
    float start[3], end[3], extents[3], startOn[3], endOn[3];
    detail::ToDt(from, start);
    detail::ToDt(to, end);
    detail::ToDt(glm::abs(searchExtents), extents);
    dtPolyRef startRef = 0, endRef = 0;
    if (!core.Nearest(start, extents, startRef, startOn) || !core.Nearest(end, extents, endRef, endOn))
        return path;
    dtPolyRef polys[detail::kMaxPathPolys];
    int count = 0;
    dtStatus status = core.query->findPath(startRef, endRef, startOn, endOn, &core.filter, polys, &count,
                                           detail::kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0)
        return path;
    // The path is partial when Detour says so or when the last polygon reached is not the one
    // holding the destination.
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    float goal[3];
    // A partial path ends at the point of its last polygon closest to the destination, since the
    // straight path has to finish inside the polygons found.
    dtVcopy(goal, endOn);
    if (partial)
        core.query->closestPointOnPoly(polys[count - 1], endOn, goal, nullptr);
    float straight[kMaxPathCorners * 3];
    int corners = 0;
    if (dtStatusFailed(core.query->findStraightPath(startOn, goal, polys, count, straight, nullptr, nullptr,
                                                    &corners, kMaxPathCorners)))
        return path;
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    for (int i = 0; i < corners; ++i)
        path.corners.push_back(detail::FromDt(&straight[i * 3]));
    return path;
}

// Gives nullopt when no walkable polygon is found within the search extents; their sign does not
// matter.
std::optional<Vec3> NavMesh::NearestPoint(Vec3 point, Vec3 searchExtents) const {
    float p[3], extents[3], nearest[3];
    detail::ToDt(point, p);
    detail::ToDt(glm::abs(searchExtents), extents);
    dtPolyRef ref = 0;
    if (!_core->Nearest(p, extents, ref, nearest))
        return std::nullopt;
    return detail::FromDt(nearest);
}

} // namespace engine
