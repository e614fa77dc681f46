#include "engine/nav/NavAgents.h"

#include "engine/base/SlotMap.h"
#include "engine/nav/detail/NavMeshCore.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

constexpr int kMaxCorners = 16;
constexpr float kArriveEpsilon = 0.05f;
// How far ahead, in seconds, avoidance looks for collisions.
constexpr float kAvoidHorizon = 1.5f;
const float kSnapExtents[3] = {2.0f, 4.0f, 2.0f};

Vec3 Flat(Vec3 v) {
    return Vec3(v.x, 0.0f, v.z);
}

// Turns `current` toward facing along `direction` (horizontal) by at most `maxDegrees`.
Quat TurnToward(Quat current, Vec3 direction, float maxDegrees) {
    Quat target = LookRotation(direction);
    float cosHalf = std::fabs(glm::dot(current, target));
    float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, cosHalf)));
    if (angle <= maxDegrees || angle < 1e-4f)
        return target;
    return glm::normalize(glm::slerp(current, target, maxDegrees / angle));
}

// Seconds until discs `r` apart meet when the other sits at `p` (relative to us) and we close in at `v`
// (our velocity minus theirs); infinity when we never do.
float TimeToContact(Vec3 p, Vec3 v, float r) {
    const float a = glm::dot(v, v);
    const float b = glm::dot(p, v);
    const float c = glm::dot(p, p) - r * r;
    if (b <= 0 || a < 1e-8f)
        return std::numeric_limits<float>::infinity();
    const float disc = b * b - a * c;
    if (disc < 0)
        return std::numeric_limits<float>::infinity();
    return std::max(0.0f, (b - std::sqrt(disc)) / a);
}

Vec3 RotateFlat(Vec3 v, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return Vec3(v.x * c + v.z * s, 0.0f, -v.x * s + v.z * c);
}

} // namespace

struct NavAgents::Impl {
    struct Body {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float radius = 0;
    };
    struct Neighbour {
        Vec3 position;
        Vec3 velocity;
        float radius;
    };

    struct Agent {
        NavAgentParams params;
        Vec3 position{0.0f};
        Quat rotation = kIdentityRotation;
        Vec3 velocity{0.0f};
        dtPathCorridor corridor;
        bool onMesh = false;
        bool pending = false;
        bool hasPath = false;
        bool stopped = false;
        NavPathStatus status = NavPathStatus::Complete;
        Vec3 destination{0.0f};
        float remaining = 0;
        uint64_t meshVersion = 0;
    };

    explicit Impl(const NavMesh& m) : mesh(m), core(m.Core()) {}

    Agent& A(AgentId id) {
        std::unique_ptr<Agent>* a = agents.Find(id);
        if (!a)
            throw std::out_of_range("NavAgents: invalid agent id");
        return **a;
    }
    Body& B(NavBodyId id) {
        Body* b = bodies.Find(id);
        if (!b)
            throw std::out_of_range("NavAgents: invalid body id");
        return *b;
    }
    const Agent& A(AgentId id) const { return const_cast<Impl*>(this)->A(id); }

    // Puts the agent on the mesh under it, or marks it off the mesh.
    void Snap(Agent& a) {
        a.meshVersion = mesh.Version();
        float p[3], nearest[3];
        detail::ToDt(a.position, p);
        dtPolyRef ref = 0;
        if (!core.Nearest(p, kSnapExtents, ref, nearest)) {
            a.onMesh = false;
            a.hasPath = false;
            a.pending = false;
            return;
        }
        a.onMesh = true;
        a.position = detail::FromDt(nearest);
        a.corridor.reset(ref, nearest);
    }

    // After a rebuild the agent's polygons are gone: find its place again, and plan anew if it was
    // going somewhere.
    void Sync(Agent& a) {
        if (a.meshVersion == mesh.Version())
            return;
        bool wanted = a.hasPath || a.pending;
        Snap(a);
        if (a.onMesh && wanted)
            a.pending = true;
    }

    void Plan(Agent& a) {
        a.pending = false;
        a.hasPath = false;
        a.status = NavPathStatus::Invalid;
        if (!a.onMesh)
            return;
        float target[3], endOn[3];
        detail::ToDt(a.destination, target);
        dtPolyRef endRef = 0;
        if (!core.Nearest(target, kSnapExtents, endRef, endOn))
            return;
        dtPolyRef polys[detail::kMaxPathPolys];
        int count = 0;
        dtStatus status = core.query->findPath(a.corridor.getFirstPoly(), endRef, a.corridor.getPos(), endOn,
                                               &core.filter, polys, &count, detail::kMaxPathPolys);
        if (dtStatusFailed(status) || count == 0)
            return;
        bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
        float goal[3];
        dtVcopy(goal, endOn);
        if (partial)
            core.query->closestPointOnPoly(polys[count - 1], endOn, goal, nullptr);
        a.corridor.setCorridor(goal, polys, count);
        a.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
        a.hasPath = true;
        a.remaining = std::numeric_limits<float>::infinity();
    }

    // Corners ahead and the distance along them to the end of the path.
    int Corners(Agent& a, float* corners, float& remaining) {
        unsigned char flags[kMaxCorners];
        dtPolyRef refs[kMaxCorners];
        int n = a.corridor.findCorners(corners, flags, refs, kMaxCorners, core.query.get(), &core.filter);
        remaining = 0;
        Vec3 from = a.position;
        for (int i = 0; i < n; ++i) {
            Vec3 c = detail::FromDt(&corners[i * 3]);
            remaining += glm::length(c - from);
            from = c;
        }
        // More corners than we asked for: the rest of the way is at least the straight line.
        if (n == kMaxCorners && !(flags[n - 1] & DT_STRAIGHTPATH_END))
            remaining += glm::length(detail::FromDt(a.corridor.getTarget()) - from);
        return n;
    }

    // Everyone `a` must keep clear of within reach of its next `kAvoidHorizon` seconds.
    void Gather(const Agent& a, std::vector<Neighbour>& out) const {
        out.clear();
        const float reach = a.params.avoidanceRadius + a.params.speed * kAvoidHorizon;
        auto consider = [&](Vec3 position, Vec3 velocity, float radius) {
            const Vec3 d = Flat(position - a.position);
            const float range = reach + radius + glm::length(velocity) * kAvoidHorizon;
            if (glm::dot(d, d) < range * range)
                out.push_back({position, velocity, radius});
        };
        for (auto [id, other] : agents)
            if (other.get() != &a && other->onMesh && other->params.avoidanceRadius > 0)
                consider(other->position, other->velocity, other->params.avoidanceRadius);
        for (auto [id, b] : bodies)
            if (b.radius > 0)
                consider(b.position, b.velocity, b.radius);
    }

    // How bad a velocity is among the neighbours: closing in on one already touching costs most, one
    // that would touch soon costs by how soon; moving apart from a touching one pays back.
    float Danger(const Agent& a, Vec3 candidate, float maxSpeed) const {
        float danger = 0;
        for (const Neighbour& n : neighbours) {
            const Vec3 p = Flat(n.position - a.position);
            const Vec3 v = Flat(candidate - n.velocity);
            const float r = a.params.avoidanceRadius + n.radius;
            const float distance = glm::length(p);
            if (distance < r) {
                const Vec3 toward = distance > 1e-4f ? p / distance : Vec3(1, 0, 0);
                danger = std::max(danger, 2.0f + 4.0f * glm::dot(v, toward) / maxSpeed);
                continue;
            }
            const float t = TimeToContact(p, v, r);
            if (t < kAvoidHorizon)
                danger = std::max(danger, 2.0f * (kAvoidHorizon - t) / kAvoidHorizon);
        }
        return danger;
    }

    // The sampled velocity nearest `desired` that stays clear longest; `desired` itself when nobody is
    // in the way. Reads the neighbours Move gathered.
    Vec3 Avoid(Agent& a, Vec3 desired) {
        if (a.params.avoidanceRadius <= 0 || neighbours.empty())
            return desired;
        const float maxSpeed = std::max(a.params.speed, 0.1f);
        if (Danger(a, desired, maxSpeed) <= 0)
            return desired;
        const float wish = glm::length(desired);
        // An agent standing still is only pushed aside, at half its speed.
        const Vec3 ahead = wish > 1e-4f ? desired / wish : Flat(a.rotation * Vec3(0, 0, 1));
        const float base = wish > 1e-4f ? wish : maxSpeed * 0.5f;
        Vec3 best = desired;
        float bestCost = Danger(a, desired, maxSpeed);
        static constexpr float kAngles[] = {0, 25, -25, 50, -50, 75, -75, 100, -100, 140, -140, 180};
        static constexpr float kSpeeds[] = {1.0f, 0.6f, 0.3f};
        for (float speedShare : kSpeeds)
            for (float angle : kAngles) {
                const Vec3 candidate = RotateFlat(ahead, angle) * (base * speedShare);
                const float cost =
                    glm::length(candidate - desired) / maxSpeed + Danger(a, candidate, maxSpeed);
                if (cost < bestCost - 1e-5f) {
                    bestCost = cost;
                    best = candidate;
                }
            }
        // Standing costs twice the wish, so an agent that can go round someone does not wait for ever.
        const float stand = 2.0f * wish / maxSpeed + Danger(a, Vec3(0.0f), maxSpeed);
        return stand < bestCost - 1e-5f ? Vec3(0.0f) : best;
    }

    // Someone stands on the end of the path: arriving beside them counts.
    bool GoalTaken(const Agent& a, float remaining) const {
        if (a.params.avoidanceRadius <= 0 || remaining > 3.0f * a.params.avoidanceRadius)
            return false;
        const Vec3 goal = detail::FromDt(a.corridor.getTarget());
        for (const Neighbour& n : neighbours)
            if (glm::length(n.velocity) < 0.2f &&
                glm::length(Flat(n.position - goal)) < a.params.avoidanceRadius + n.radius &&
                glm::length(Flat(n.position - a.position)) < 2.0f * (a.params.avoidanceRadius + n.radius))
                return true;
        return false;
    }

    void Move(Agent& a, float dt) {
        if (!a.onMesh || dt <= 0)
            return;
        neighbours.clear();
        if (a.params.avoidanceRadius > 0)
            Gather(a, neighbours);
        const NavAgentParams& p = a.params;
        Vec3 desired(0.0f);
        float allowed = std::numeric_limits<float>::infinity();
        if (a.hasPath) {
            float corners[kMaxCorners * 3];
            float remaining = 0;
            int n = Corners(a, corners, remaining);
            a.remaining = remaining;
            // Within a hair of the stopping distance: braking only approaches it, and a rounding error
            // past it would leave the agent crawling forever.
            if (remaining <= std::max(p.stoppingDistance, 0.0f) + kArriveEpsilon || GoalTaken(a, remaining)) {
                // Arrived; it keeps its last remaining distance. Braking has already brought it to a
                // crawl, so it stands still; without braking it coasts on and slows down.
                a.hasPath = false;
                if (p.autoBraking)
                    a.velocity = Vec3(0.0f);
            } else if (!a.stopped && n > 0) {
                Vec3 aim = Flat(detail::FromDt(&corners[0]) - a.position);
                if (glm::dot(aim, aim) < 1e-8f && n > 1)
                    aim = Flat(detail::FromDt(&corners[3]) - a.position);
                float left = remaining - p.stoppingDistance;
                float speed = p.speed;
                if (p.autoBraking)
                    speed = std::min(speed, std::sqrt(2.0f * std::max(p.acceleration, 1e-3f) * left));
                if (glm::dot(aim, aim) > 1e-8f)
                    desired = glm::normalize(aim) * speed;
                allowed = left;
            }
        }
        desired = Avoid(a, desired);
        Vec3 change = desired - a.velocity;
        float maxChange = std::max(p.acceleration, 0.0f) * dt;
        float changeLength = glm::length(change);
        if (changeLength > maxChange)
            change *= maxChange / changeLength;
        a.velocity = Flat(a.velocity + change);
        Vec3 step = a.velocity * dt;
        float stepLength = glm::length(step);
        if (stepLength < 1e-7f) {
            a.velocity = Vec3(0.0f);
            return;
        }
        if (stepLength > allowed)
            step *= allowed / stepLength; // never past the end of the path
        float next[3];
        detail::ToDt(a.position + step, next);
        Vec3 before = a.position;
        if (a.corridor.movePosition(next, core.query.get(), &core.filter))
            a.position = detail::FromDt(a.corridor.getPos());
        // Sliding along a wall: the speed is what was actually covered.
        a.velocity = Flat(a.position - before) / dt;
        if (p.updateRotation && glm::length(a.velocity) > 0.05f)
            a.rotation = TurnToward(a.rotation, a.velocity, p.angularSpeed * dt);
    }

    const NavMesh& mesh;
    detail::NavMeshCore& core;
    // Agents stay put in memory: Detour's corridor cannot be moved.
    SlotMap<std::unique_ptr<Agent>, AgentId> agents;
    SlotMap<Body, NavBodyId> bodies;
    std::vector<Neighbour> neighbours; // scratch of the agent being moved
    int plansPerUpdate = 8;
    size_t planCursor = 0;
};

NavAgents::NavAgents(const NavMesh& mesh) : _impl(std::make_unique<Impl>(mesh)) {}
NavAgents::~NavAgents() = default;

AgentId NavAgents::Add(Vec3 position, Quat rotation, const NavAgentParams& params) {
    Impl& m = *_impl;
    const AgentId id = m.agents.Insert();
    // A reused slot keeps its agent, corridor buffers and all.
    std::unique_ptr<Impl::Agent>& slot = m.agents.AtIndex(id.index);
    if (!slot) {
        slot = std::make_unique<Impl::Agent>();
        slot->corridor.init(detail::kMaxPathPolys);
    }
    Impl::Agent& a = *slot;
    a.params = params;
    a.position = position;
    a.rotation = glm::normalize(rotation);
    a.velocity = Vec3(0.0f);
    a.pending = a.hasPath = a.stopped = false;
    a.status = NavPathStatus::Complete;
    a.destination = position;
    a.remaining = 0;
    m.Snap(a);
    return id;
}

void NavAgents::Remove(AgentId id) {
    _impl->agents.Erase(id);
}

bool NavAgents::IsValid(AgentId id) const {
    return _impl->agents.Contains(id);
}

size_t NavAgents::Count() const {
    return _impl->agents.Size();
}

const NavAgentParams& NavAgents::Params(AgentId id) const {
    return _impl->A(id).params;
}
void NavAgents::SetParams(AgentId id, const NavAgentParams& params) {
    _impl->A(id).params = params;
}

bool NavAgents::SetDestination(AgentId id, Vec3 destination) {
    Impl::Agent& a = _impl->A(id);
    _impl->Sync(a);
    a.destination = destination;
    if (!a.onMesh) {
        a.status = NavPathStatus::Invalid;
        a.pending = false;
        a.hasPath = false;
        return false;
    }
    a.pending = true;
    return true;
}

Vec3 NavAgents::Destination(AgentId id) const {
    return _impl->A(id).destination;
}

void NavAgents::ResetPath(AgentId id) {
    Impl::Agent& a = _impl->A(id);
    a.pending = false;
    a.hasPath = false;
    a.remaining = 0;
    a.destination = a.position;
    if (a.onMesh)
        a.corridor.reset(a.corridor.getFirstPoly(), a.corridor.getPos());
}

void NavAgents::SetStopped(AgentId id, bool stopped) {
    _impl->A(id).stopped = stopped;
}
bool NavAgents::IsStopped(AgentId id) const {
    return _impl->A(id).stopped;
}

bool NavAgents::Warp(AgentId id, Vec3 position) {
    Impl& m = *_impl;
    Impl::Agent& a = m.A(id);
    float p[3], nearest[3];
    detail::ToDt(position, p);
    dtPolyRef ref = 0;
    if (!m.core.Nearest(p, kSnapExtents, ref, nearest))
        return false;
    a.meshVersion = m.mesh.Version();
    a.onMesh = true;
    a.position = detail::FromDt(nearest);
    a.corridor.reset(ref, nearest);
    a.velocity = Vec3(0.0f);
    a.hasPath = false;
    a.pending = false;
    a.remaining = 0;
    return true;
}

void NavAgents::SetRotation(AgentId id, Quat rotation) {
    _impl->A(id).rotation = glm::normalize(rotation);
}

Vec3 NavAgents::Position(AgentId id) const {
    return _impl->A(id).position;
}
Quat NavAgents::Rotation(AgentId id) const {
    return _impl->A(id).rotation;
}
Vec3 NavAgents::Velocity(AgentId id) const {
    return _impl->A(id).velocity;
}
bool NavAgents::IsOnNavMesh(AgentId id) const {
    return _impl->A(id).onMesh;
}
bool NavAgents::HasPath(AgentId id) const {
    return _impl->A(id).hasPath;
}
bool NavAgents::PathPending(AgentId id) const {
    return _impl->A(id).pending;
}
NavPathStatus NavAgents::PathStatus(AgentId id) const {
    return _impl->A(id).status;
}

float NavAgents::RemainingDistance(AgentId id) const {
    const Impl::Agent& a = _impl->A(id);
    if (a.pending)
        return std::numeric_limits<float>::infinity();
    return a.remaining;
}

std::vector<Vec3> NavAgents::PathCorners(AgentId id) const {
    Impl& m = *_impl;
    Impl::Agent& a = m.A(id);
    std::vector<Vec3> out{a.position};
    if (!a.hasPath)
        return out;
    float corners[kMaxCorners * 3];
    float remaining = 0;
    int n = m.Corners(a, corners, remaining);
    for (int i = 0; i < n; ++i)
        out.push_back(detail::FromDt(&corners[i * 3]));
    return out;
}

NavBodyId NavAgents::AddBody(Vec3 position, float radius) {
    return _impl->bodies.Insert({position, Vec3(0.0f), std::max(0.0f, radius)});
}

void NavAgents::MoveBody(NavBodyId id, Vec3 position, float dt) {
    Impl::Body& b = _impl->B(id);
    b.velocity = dt > 0 ? Flat(position - b.position) / dt : Vec3(0.0f);
    b.position = position;
}

void NavAgents::SetBodyRadius(NavBodyId id, float radius) {
    _impl->B(id).radius = std::max(0.0f, radius);
}

void NavAgents::RemoveBody(NavBodyId id) {
    _impl->bodies.Erase(id);
}

size_t NavAgents::BodyCount() const {
    return _impl->bodies.Size();
}

void NavAgents::SetPlansPerUpdate(int plans) {
    _impl->plansPerUpdate = std::max(1, plans);
}

void NavAgents::Update(float dt) {
    Impl& m = *_impl;
    uint64_t version = m.mesh.Version();
    for (auto [id, a] : m.agents)
        if (a->meshVersion != version)
            m.Sync(*a);
    // Round-robin over the slots, so a flood of requests cannot starve the agents at the end.
    int budget = m.plansPerUpdate;
    const uint32_t n = m.agents.SlotCount();
    const size_t start = m.planCursor;
    for (uint32_t k = 0; k < n && budget > 0; ++k) {
        const uint32_t i = static_cast<uint32_t>((start + k) % n);
        if (!m.agents.IsLive(i))
            continue;
        Impl::Agent& a = *m.agents.AtIndex(i);
        if (a.pending) {
            m.Plan(a);
            --budget;
            m.planCursor = (i + 1) % n;
        }
    }
    for (auto [id, a] : m.agents)
        m.Move(*a, dt);
}

} // namespace engine
