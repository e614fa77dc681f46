// Navigation for builds without Recast/Detour (the browser build, whose toolchain has no source for
// them here): the walkable area is the union of the ground boxes' top faces, a path is the straight line
// between two points on it, and agents steer along it with the same speed, braking and turning as on
// the Detour mesh. Obstacles are not walked around, and bodies are kept but not avoided.
#include "engine/nav/NavAgents.h"
#include "engine/nav/NavMesh.h"

#include "engine/base/Log.h"
#include "engine/base/SlotMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {
namespace detail {

// Shared state behind every query here. The version starts at 1 and goes up on each bake or clear,
// so a holder of an older number can tell the ground has changed.
struct NavMeshCore {
    NavMeshSettings settings;
    std::vector<NavBounds> ground; // top faces as boxes, in the world
    uint64_t version = 1;
};

} // namespace detail

namespace {

// Axis-aligned world bounds of a rotated box. Each rotation column scaled by its half extent is
// one half edge in world space, and summing their absolute values gives the reach along each axis.
// Half extents (2, 0.5, 1) turned 90 degrees about y become (1, 0.5, 2).
NavBounds StraightBoundsOf(const NavBox& box) {
    const glm::mat3 rotation = glm::mat3_cast(box.rotation);
    Vec3 extent(0);
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(rotation[axis] * box.halfExtents[axis]);
    return {box.center - extent, box.center + extent};
}

// The nearest point of the ground tops within the search box.
std::optional<Vec3> StraightNearest(const detail::NavMeshCore& core, Vec3 point, Vec3 extents) {
    std::optional<Vec3> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const NavBounds& g : core.ground) {
        // Clamping x and z while taking the top height gives the closest point on this top face.
        // With ground from 0 to 10 in x and z and its top at 0, the point (12, 1, 5) maps to (10,
        // 0, 5).
        const Vec3 on(std::clamp(point.x, g.min.x, g.max.x), g.max.y, std::clamp(point.z, g.min.z, g.max.z));
        const Vec3 d = glm::abs(on - point);
        // The limit applies per axis, not as a radius: the offset (2, 1, 0) passes extents (2, 4,
        // 2), while 2.1 along x would fail.
        if (d.x > extents.x || d.y > extents.y || d.z > extents.z)
            continue;
        const float distance = glm::dot(on - point, on - point);
        // Squared distances are enough for ranking. The strict comparison lets the earlier ground
        // box win a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = on;
        }
    }
    return best;
}

} // namespace

// No ground exists until the first Bake, so until then queries find nothing and paths come back
// Invalid.
NavMesh::NavMesh(NavMeshSettings settings) : _core(std::make_unique<detail::NavMeshCore>()) {
    _core->settings = settings;
}

NavMesh::~NavMesh() = default;

const NavMeshSettings& NavMesh::Settings() const {
    return _core->settings;
}

// Each ground box counts as one tile, so the result is the number of ground boxes. Obstacles in
// the source are not read.
int NavMesh::Bake(const NavMeshSource& source) {
    _core->ground.clear();
    for (const NavBox& box : source.ground)
        _core->ground.push_back(StraightBoundsOf(box));
    _core->version++;
    return static_cast<int>(_core->ground.size());
}

// The changed region is ignored and everything is rebuilt from the source, so the source must hold
// all the ground, and the result counts all of it rather than just the changed part.
int NavMesh::Rebake(const NavMeshSource& source, Vec3, Vec3) {
    return Bake(source);
}

int NavMesh::Rebake(const NavMeshSource& source, const std::vector<NavBounds>&) {
    return Bake(source);
}

void NavMesh::Clear() {
    _core->ground.clear();
    _core->version++;
}

int NavMesh::TileCount() const {
    return static_cast<int>(_core->ground.size());
}

int NavMesh::PolygonCount() const {
    return static_cast<int>(_core->ground.size());
}

uint64_t NavMesh::Version() const {
    return _core->version;
}

// Gives either Invalid with no corners, when one end has no ground within reach, or Complete with
// exactly two corners, the snapped start and end. Partial is never returned. The extents go
// through abs, so negative half sizes behave like positive ones.
NavPath NavMesh::FindPath(Vec3 from, Vec3 to, Vec3 searchExtents) const {
    NavPath path;
    const auto start = StraightNearest(*_core, from, glm::abs(searchExtents));
    const auto end = StraightNearest(*_core, to, glm::abs(searchExtents));
    if (!start || !end)
        return path;
    path.status = NavPathStatus::Complete;
    path.corners = {*start, *end};
    return path;
}

std::optional<Vec3> NavMesh::NearestPoint(Vec3 point, Vec3 searchExtents) const {
    return StraightNearest(*_core, point, glm::abs(searchExtents));
}

// ---------------------------------------------------------------- agents

struct NavAgents::Impl {
    struct Agent {
        NavAgentParams params;
        Vec3 position{0}, velocity{0}, destination{0};
        Quat rotation = kIdentityRotation;
        // pending means a destination waits for Update to plan it; hasPath means a planned path is
        // being followed. Both can hold at once when a new destination is set on the way to an old
        // one.
        bool onMesh = false, pending = false, hasPath = false, stopped = false;
        NavPathStatus status = NavPathStatus::Invalid;
        std::vector<Vec3> corners; // still ahead
    };
    struct Body {
        Vec3 position{0};
        float radius = 0;
    };
    // Held by reference, so the mesh must outlive the agents.
    const NavMesh& mesh;
    SlotMap<Agent, AgentId> agents;
    SlotMap<Body, NavBodyId> bodies;
    int plansPerUpdate = 8;

    explicit Impl(const NavMesh& m) : mesh(m) {}
    Agent* Find(AgentId id) { return agents.Find(id); }
    const Agent* Find(AgentId id) const { return agents.Find(id); }
    // Moving or resizing an unknown body throws, unlike the agent calls, which ignore an unknown
    // id or return a default.
    Body& B(NavBodyId id) {
        Body* body = bodies.Find(id);
        if (!body)
            throw std::out_of_range("NavAgents: invalid body id");
        return *body;
    }
};

NavAgents::NavAgents(const NavMesh& mesh) : _impl(std::make_unique<Impl>(mesh)) {}
NavAgents::~NavAgents() = default;

AgentId NavAgents::Add(Vec3 position, Quat rotation, const NavAgentParams& params) {
    const AgentId id = _impl->agents.Insert(Impl::Agent{});
    Impl::Agent& a = *_impl->agents.Find(id);
    a.params = params;
    a.rotation = rotation;
    const auto on = _impl->mesh.NearestPoint(position);
    // With no ground in reach the agent is still added, at the position given but marked off the
    // mesh. SetDestination and Warp can put it on later.
    a.position = on.value_or(position);
    a.onMesh = on.has_value();
    return id;
}

void NavAgents::Remove(AgentId agent) {
    _impl->agents.Erase(agent);
}

bool NavAgents::IsValid(AgentId agent) const {
    return _impl->Find(agent) != nullptr;
}

size_t NavAgents::Count() const {
    return _impl->agents.Size();
}

const NavAgentParams& NavAgents::Params(AgentId agent) const {
    // Static so that the reference returned for an unknown id stays valid after the call.
    static const NavAgentParams none;
    const Impl::Agent* a = _impl->Find(agent);
    return a ? a->params : none;
}

void NavAgents::SetParams(AgentId agent, const NavAgentParams& params) {
    if (Impl::Agent* a = _impl->Find(agent))
        a->params = params;
}

bool NavAgents::SetDestination(AgentId agent, Vec3 destination) {
    Impl::Agent* a = _impl->Find(agent);
    if (!a)
        return false;
    // Ground may have been baked since the agent was added, so an agent off the mesh gets another
    // try at snapping before the request is refused.
    if (!a->onMesh)
        if (const auto on = _impl->mesh.NearestPoint(a->position)) {
            a->position = *on;
            a->onMesh = true;
        }
    if (!a->onMesh) {
        a->status = NavPathStatus::Invalid;
        return false;
    }
    // True means only that the request was queued. Whether the destination can be reached shows in
    // the status after Update has planned it; until then an older path is still followed.
    a->destination = destination;
    a->pending = true;
    return true;
}

Vec3 NavAgents::Destination(AgentId agent) const {
    const Impl::Agent* a = _impl->Find(agent);
    return a ? a->destination : Vec3(0);
}

void NavAgents::ResetPath(AgentId agent) {
    if (Impl::Agent* a = _impl->Find(agent)) {
        // The velocity is kept, so the agent slows down at its acceleration over the next updates.
        // Warp, in contrast, zeroes it.
        a->pending = a->hasPath = false;
        a->corners.clear();
        a->status = NavPathStatus::Invalid;
    }
}

void NavAgents::SetStopped(AgentId agent, bool stopped) {
    if (Impl::Agent* a = _impl->Find(agent))
        a->stopped = stopped;
}

bool NavAgents::IsStopped(AgentId agent) const {
    const Impl::Agent* a = _impl->Find(agent);
    return a && a->stopped;
}

bool NavAgents::Warp(AgentId agent, Vec3 position) {
    Impl::Agent* a = _impl->Find(agent);
    if (!a)
        return false;
    const auto on = _impl->mesh.NearestPoint(position);
    if (!on)
        return false;
    a->position = *on;
    a->onMesh = true;
    a->velocity = Vec3(0);
    a->pending = a->hasPath = false;
    a->corners.clear();
    return true;
}

void NavAgents::SetRotation(AgentId agent, Quat rotation) {
    if (Impl::Agent* a = _impl->Find(agent))
        a->rotation = rotation;
}

Vec3 NavAgents::Position(AgentId agent) const {
    const Impl::Agent* a = _impl->Find(agent);
    return a ? a->position : Vec3(0);
}

Quat NavAgents::Rotation(AgentId agent) const {
    const Impl::Agent* a = _impl->Find(agent);
    return a ? a->rotation : kIdentityRotation;
}

Vec3 NavAgents::Velocity(AgentId agent) const {
    const Impl::Agent* a = _impl->Find(agent);
    return a ? a->velocity : Vec3(0);
}

bool NavAgents::IsOnNavMesh(AgentId agent) const {
    const Impl::Agent* a = _impl->Find(agent);
    return a && a->onMesh;
}

bool NavAgents::HasPath(AgentId agent) const {
    const Impl::Agent* a = _impl->Find(agent);
    return a && a->hasPath;
}

bool NavAgents::PathPending(AgentId agent) const {
    const Impl::Agent* a = _impl->Find(agent);
    return a && a->pending;
}

NavPathStatus NavAgents::PathStatus(AgentId agent) const {
    const Impl::Agent* a = _impl->Find(agent);
    return a ? a->status : NavPathStatus::Invalid;
}

float NavAgents::RemainingDistance(AgentId agent) const {
    const Impl::Agent* a = _impl->Find(agent);
    if (!a)
        return 0;
    // Infinite while a plan is waiting, so a caller testing for a small distance does not take an
    // unplanned trip for a finished one. Update also relies on this: an agent still on its old
    // path does not brake for that path's end.
    if (a->pending)
        return std::numeric_limits<float>::infinity();
    float total = 0;
    Vec3 from = a->position;
    for (const Vec3& c : a->corners) {
        total += glm::length(c - from);
        from = c;
    }
    return total;
}

std::vector<Vec3> NavAgents::PathCorners(AgentId agent) const {
    const Impl::Agent* a = _impl->Find(agent);
    if (!a)
        return {};
    // The current position comes first, so an agent without a path yields one point, not an empty
    // list.
    std::vector<Vec3> corners{a->position};
    corners.insert(corners.end(), a->corners.begin(), a->corners.end());
    return corners;
}

NavBodyId NavAgents::AddBody(Vec3 position, float radius) {
    return _impl->bodies.Insert({position, std::max(0.0f, radius)});
}

void NavAgents::MoveBody(NavBodyId body, Vec3 position, float) {
    _impl->B(body).position = position;
}

void NavAgents::SetBodyRadius(NavBodyId body, float radius) {
    _impl->B(body).radius = std::max(0.0f, radius);
}

void NavAgents::RemoveBody(NavBodyId body) {
    _impl->bodies.Erase(body);
}

size_t NavAgents::BodyCount() const {
    return _impl->bodies.Size();
}

void NavAgents::SetPlansPerUpdate(int plans) {
    // At least one plan per update, or pending destinations would wait forever.
    _impl->plansPerUpdate = std::max(1, plans);
}

// For each agent: plan if the budget allows, choose a desired velocity, approach it within the
// acceleration limit, move, take the ground height, then turn.
void NavAgents::Update(float dt) {
    int plans = _impl->plansPerUpdate;
    for (auto [id, a] : _impl->agents) {
        // Agents beyond the budget stay pending and are planned in a later update.
        if (a.pending && plans > 0) {
            --plans;
            a.pending = false;
            const NavPath path = _impl->mesh.FindPath(a.position, a.destination);
            a.status = path.status;
            a.hasPath = path.status != NavPathStatus::Invalid;
            // The first corner is the start, where the agent already stands, so it is dropped. The
            // test avoids stepping past the beginning of an empty list when no path was found.
            a.corners.assign(path.corners.begin() + (path.corners.empty() ? 0 : 1), path.corners.end());
        }
        // Skips movement only; the loop goes on, so destinations are planned even with a zero time
        // step.
        if (dt <= 0)
            continue;
        // Steer toward the next corner; brake so as to stop at the stopping distance from the end, and
        // arrive (no path left) within a hair of it, as on the Detour mesh.
        Vec3 desired(0);
        float allowed = std::numeric_limits<float>::infinity();
        const float remaining = RemainingDistance(id);
        const float stopping = std::max(a.params.stoppingDistance, 0.0f);
        // Without auto braking the velocity is left alone here and fades through the acceleration
        // limit below, as the desired velocity stays zero.
        if (a.hasPath && (a.corners.empty() || remaining <= stopping + 0.05f)) {
            a.hasPath = false;
            if (a.params.autoBraking)
                a.velocity = Vec3(0);
        } else if (a.hasPath && !a.stopped) {
            Vec3 toward = a.corners.front() - a.position;
            // Steering is horizontal; height comes from the ground lookup after the move.
            toward.y = 0;
            const float length = glm::length(toward);
            float speed = a.params.speed;
            if (a.params.autoBraking) {
                // The highest speed from which the agent can still stop in the distance left, v =
                // sqrt(2ad): with acceleration 8 and 1 unit to go it is 4. The floor on
                // acceleration keeps this above zero when acceleration is zero.
                const float brake = std::sqrt(2.0f * std::max(a.params.acceleration, 1e-3f) *
                                              std::max(0.0f, remaining - stopping));
                speed = std::min(speed, brake);
            }
            // Right above or below the corner there is no direction to normalize, so the desired
            // velocity stays zero.
            if (length > 1e-5f)
                desired = toward / length * speed;
            // Above 0.05 here, since the arrival branch took anything closer. It stays infinite
            // for a stopped agent or one without a path.
            allowed = remaining - stopping;
        }
        const Vec3 change = desired - a.velocity;
        const float maxChange = a.params.acceleration * dt;
        // At acceleration 8 and a step of 0.1 the velocity changes by at most 0.8. A smaller
        // change is applied whole, which also avoids normalizing a zero vector.
        a.velocity += glm::length(change) > maxChange ? glm::normalize(change) * maxChange : change;
        Vec3 step = a.velocity * dt;
        if (glm::length(step) > allowed)
            step *= allowed / glm::length(step); // never past the stopping point
        if (!a.corners.empty()) {
            const Vec3 toCorner = a.corners.front() - a.position;
            // A step that would reach the corner lands exactly on it and the rest of the step is
            // dropped, so the agent cannot overshoot and turn back. After the last corner the list
            // is empty, and the next update with a positive time step clears hasPath.
            if (glm::length(Vec3(toCorner.x, 0, toCorner.z)) <= glm::length(step)) {
                a.position = a.corners.front();
                a.corners.erase(a.corners.begin());
                step = Vec3(0);
                if (a.corners.empty())
                    a.velocity = Vec3(0);
            }
        }
        a.position += step;
        // Only the height is taken, so this lookup does not shift x or z. With no ground near, the
        // old height stays.
        if (const auto on = _impl->mesh.NearestPoint(a.position, Vec3(0.5f, 4, 0.5f)))
            a.position.y = on->y;
        // Turn the facing toward the motion at the angular speed.
        const Vec3 flat(a.velocity.x, 0, a.velocity.z);
        // A nearly still agent has no clear direction of motion, so it keeps its facing.
        if (a.params.updateRotation && glm::length(flat) > 1e-3f) {
            const Quat target = LookRotation(flat);
            // A quaternion and its negative are the same rotation, hence the absolute value. The
            // dot product is the cosine of half the angle between them: 0.7071 means 90 degrees.
            // The min keeps rounding from pushing acos out of its domain.
            const float cosHalf = std::fabs(glm::dot(a.rotation, target));
            const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, cosHalf)));
            const float maxTurn = a.params.angularSpeed * dt;
            // Turns by the fraction of the angle this step allows: at 120 degrees per second and a
            // step of 0.1, 12 of 90 degrees, about 0.133. A turn that fits into the step goes
            // straight to the target.
            a.rotation = angle <= maxTurn || angle < 1e-4f
                             ? target
                             : glm::normalize(glm::slerp(a.rotation, target, maxTurn / angle));
        }
    }
}

} // namespace engine
