/*
 * Keeps navigation data and scene components in step, in both directions. Components register with
 * the system of their SceneManager when enabled and leave when disabled; the system holds plain
 * pointers to them, and they hold a pointer back that is null while unregistered. Box changes
 * collect as dirty bounds until RebuildNow turns them into a bake or rebake. Each Update rebuilds
 * first, then reads bodies and moved objects, advances the agents and writes the results to the
 * transforms. Hierarchy versions and the last written position tell the system's own writes from
 * moves made elsewhere.
 */
#include "engine/nav/NavigationSystem.h"

#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavComponents.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {

// Maps each manager to its one system, which is how components find it without holding a
// reference. The function-local static is created on first use.
std::unordered_map<const SceneManager*, NavigationSystem*>& Registry() {
    static std::unordered_map<const SceneManager*, NavigationSystem*> systems; // main thread only
    return systems;
}

// World bounds of a rotated box. The rotation is normalized first, because the matrix conversion
// expects a unit quaternion and would otherwise scale the extents.
NavBounds NavBoundsOf(const NavBox& box) {
    glm::mat3 axes = glm::mat3_cast(glm::normalize(box.rotation));
    Vec3 extent(0.0f);
    for (int i = 0; i < 3; ++i)
        extent += glm::abs(axes[i]) * box.halfExtents[i];
    return {box.center - extent, box.center + extent};
}

} // namespace

// ======================================================================== system

NavigationSystem::NavigationSystem(SceneManager& scenes, NavMeshSettings settings, int order)
    : _scenes(scenes), _loop(scenes.Loop()), _mesh(settings), _agents(_mesh) {
    // Checked before anything is registered: a throwing constructor runs no destructor, so there
    // must be no entry or handler left to undo.
    if (Registry().count(&scenes))
        throw std::logic_error("NavigationSystem: this SceneManager already has one");
    Registry()[&scenes] = this;
    // The handler captures this, so the destructor has to remove it.
    _handler = scenes.Loop().AddHandler(Phase::Update, order, [this] { Update(_loop.GetTime().deltaTime); });
    // Components enabled before this system existed found none and stayed unregistered, so they
    // are collected here. Inactive ones register through their own OnEnable later.
    for (size_t i = 0; i < scenes.SceneCount(); ++i) {
        Scene& scene = scenes.SceneAt(i);
        for (NavMeshBox* box : scene.FindComponents<NavMeshBox>())
            if (box->IsActiveAndEnabled())
                AddBox(*box);
        for (NavMeshAgent* agent : scene.FindComponents<NavMeshAgent>())
            if (agent->IsActiveAndEnabled())
                AddAgent(*agent);
        for (NavMeshBody* body : scene.FindComponents<NavMeshBody>())
            if (body->IsActiveAndEnabled())
                AddBody(*body);
    }
}

NavigationSystem::~NavigationSystem() {
    // Teardown stops the frame callback, then clears the back pointers, so that a component
    // disabled later sees no system and does not call into a destroyed one.
    _loop.RemoveHandler(_handler);
    for (Tracked& t : _boxes)
        t.box->_system = nullptr;
    for (NavMeshAgent* agent : _agentComponents) {
        agent->_system = nullptr;
        agent->_id = {};
    }
    for (NavMeshBody* body : _bodyComponents) {
        body->_system = nullptr;
        body->_id = {};
    }
    Registry().erase(&_scenes); // by address only: the manager may already be gone
}

NavigationSystem* NavigationSystem::For(const SceneManager& scenes) {
    auto it = Registry().find(&scenes);
    return it == Registry().end() ? nullptr : it->second;
}

// Only queues the bounds; the mesh changes at the next RebuildNow.
void NavigationSystem::Dirty(const NavBox& box) {
    _dirty.push_back(NavBoundsOf(box));
}

void NavigationSystem::AddBox(NavMeshBox& box) {
    if (box._system)
        return;
    box._system = this;
    NavBox world = box.WorldBox();
    // The world box and version are kept as last seen, so that a later move can be noticed and the
    // old place is still known.
    _boxes.push_back({&box, world, box.GetTransform().HierarchyVersion()});
    Dirty(world);
}

void NavigationSystem::RemoveBox(NavMeshBox& box) {
    auto it = std::find_if(_boxes.begin(), _boxes.end(), [&](const Tracked& t) { return t.box == &box; });
    if (it == _boxes.end())
        return;
    // Uses the stored box rather than the current transform: the ground to clear is where the box
    // was last recorded, even if the object has moved since.
    Dirty(it->world);
    _boxes.erase(it);
    box._system = nullptr;
}

void NavigationSystem::BoxChanged(NavMeshBox& box) {
    for (Tracked& t : _boxes) {
        if (t.box != &box)
            continue;
        // Both the old and the new bounds are queued, or the mesh would keep ground at the old
        // place or miss it at the new one. Storing the version keeps RebuildNow from handling the
        // same change twice.
        Dirty(t.world);
        t.world = box.WorldBox();
        t.seen = box.GetTransform().HierarchyVersion();
        Dirty(t.world);
    }
}

// Built from the stored world boxes, so RebuildNow refreshes those first.
NavMeshSource NavigationSystem::Source() const {
    NavMeshSource source;
    for (const Tracked& t : _boxes)
        (t.box->IsObstacle() ? source.obstacles : source.ground).push_back(t.world);
    return source;
}

// Finds moved boxes by comparing versions, then rebuilds if anything is queued. With nothing
// changed it costs one pass over the boxes, which is why path queries, SetDestination and Warp can
// call it each time.
void NavigationSystem::RebuildNow() {
    for (Tracked& t : _boxes) {
        uint64_t version = t.box->GetTransform().HierarchyVersion();
        if (version == t.seen)
            continue;
        Dirty(t.world);
        t.world = t.box->WorldBox();
        t.seen = version;
        Dirty(t.world);
    }
    if (_dirty.empty())
        return;
    NavMeshSource source = Source();
    // A first bake, or one after everything went (a scene change), builds it all in one go.
    if (!_everBuilt || _mesh.TileCount() == 0)
        _lastRebuilt = _mesh.Bake(source);
    else
        _lastRebuilt = _mesh.Rebake(source, _dirty);
    _everBuilt = true;
    // Cleared only after the rebuild has read it.
    _dirty.clear();
    ++_rebuilds;
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    if (agent._system)
        return;
    Transform& t = agent.GetTransform();
    // No rebuild happens here, so an agent enabled before its ground is baked can start off the
    // mesh.
    agent._id = _agents.Add(t.Position(), t.Rotation(), agent._params);
    agent._system = this;
    agent._seenVersion = t.HierarchyVersion();
    // Holds the object's own position, not the snapped one, so that Update sees a difference and
    // writes the snapped position to the object.
    agent._written = t.Position();
    _agentComponents.push_back(&agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    if (agent._system != this)
        return;
    _agents.Remove(agent._id);
    // The id is reset with the system pointer because the component's methods test both before
    // calling the server.
    agent._id = {};
    agent._system = nullptr;
    std::erase(_agentComponents, &agent);
}

void NavigationSystem::AddBody(NavMeshBody& body) {
    if (body._system)
        return;
    body._id = _agents.AddBody(body.GetTransform().Position(), body._radius);
    body._system = this;
    _bodyComponents.push_back(&body);
}

void NavigationSystem::RemoveBody(NavMeshBody& body) {
    if (body._system != this)
        return;
    _agents.RemoveBody(body._id);
    body._id = {};
    body._system = nullptr;
    std::erase(_bodyComponents, &body);
}

// The order matters: agents must move on the current mesh and from positions the game has just
// set, and only then are the transforms written.
void NavigationSystem::Update(float dt) {
    RebuildNow();
    for (NavMeshBody* body : _bodyComponents)
        _agents.MoveBody(body->_id, body->GetTransform().Position(), dt);
    // Game code that moved an agent's object has put it somewhere new: the agent follows.
    for (NavMeshAgent* agent : _agentComponents) {
        Transform& t = agent->GetTransform();
        uint64_t version = t.HierarchyVersion();
        if (version == agent->_seenVersion)
            continue;
        Vec3 position = t.Position();
        // The version also changes without a real move, for instance on a turn. A warp drops the
        // path, so it is done only beyond 0.001 units; the rotation is taken over either way.
        if (glm::length(position - agent->_written) > 1e-3f)
            _agents.Warp(agent->_id, position);
        _agents.SetRotation(agent->_id, t.Rotation());
        agent->_seenVersion = version;
    }
    _agents.Update(dt);
    for (NavMeshAgent* agent : _agentComponents) {
        // Off the mesh the server has no useful position, so the object is left where it is.
        if (!_agents.IsOnNavMesh(agent->_id))
            continue;
        Transform& t = agent->GetTransform();
        Vec3 position = _agents.Position(agent->_id);
        // Skipping equal values spares idle agents a transform write in each frame.
        if (position != agent->_written)
            t.SetPosition(position);
        if (agent->_params.updateRotation) {
            Quat rotation = _agents.Rotation(agent->_id);
            // An absolute dot product close to 1 means the same rotation, whatever the
            // quaternion's sign, so there is nothing to write.
            if (std::fabs(glm::dot(rotation, t.Rotation())) < 1.0f - 1e-7f)
                t.SetRotation(rotation);
        }
        agent->_written = position;
        // Read after the writes above; an earlier value would make the next frame take them for a
        // move by game code.
        agent->_seenVersion = t.HierarchyVersion();
    }
}

// ======================================================================== boxes

void NavMeshBox::SetCenter(Vec3 center) {
    // A box that is not registered just stores the value, and AddBox reads it when the box is
    // enabled.
    _center = center;
    if (_system)
        _system->BoxChanged(*this);
}

void NavMeshBox::SetSize(Vec3 size) {
    _size = size;
    if (_system)
        _system->BoxChanged(*this);
}

NavBox NavMeshBox::WorldBox() const {
    const Transform& t = GetTransform();
    // The absolute value keeps half extents positive under mirrored scale: size (10, 1, 10) with
    // scale (2, 1, -1) gives (10, 0.5, 5).
    return {t.TransformPoint(_center), glm::abs(_size * t.LossyScale()) * 0.5f, t.Rotation()};
}

// Without a system the box stays unregistered, but a system created later picks it up in its
// constructor if it is still active.
void NavMeshBox::OnEnable() {
    NavigationSystem* system = NavigationSystem::For(Scenes());
    if (!system) {
        LogWarning(Object().Path() +
                   ": navigation box enabled with no NavigationSystem; no mesh is baked from it");
        return;
    }
    system->AddBox(*this);
}

void NavMeshBox::OnDisable() {
    if (_system)
        _system->RemoveBox(*this);
}

// ======================================================================== agent

void NavMeshAgent::Push() {
    // While unregistered the settings stay in the component, and AddAgent hands them over.
    if (_system && _id)
        _system->Agents().SetParams(_id, _params);
}

void NavMeshAgent::SetSpeed(float speed) {
    // Negative values become zero, here and in the other numeric setters.
    _params.speed = std::max(0.0f, speed);
    Push();
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    _params.angularSpeed = std::max(0.0f, degreesPerSecond);
    Push();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    _params.acceleration = std::max(0.0f, acceleration);
    Push();
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    _params.stoppingDistance = std::max(0.0f, distance);
    Push();
}

void NavMeshAgent::SetAutoBraking(bool autoBraking) {
    _params.autoBraking = autoBraking;
    Push();
}

void NavMeshAgent::SetUpdateRotation(bool updateRotation) {
    _params.updateRotation = updateRotation;
    Push();
}

bool NavMeshAgent::SetDestination(Vec3 destination) {
    if (!_system || !_id) {
        // Remembers the refused request so that PathStatus can report it as Invalid.
        _invalidWithoutMesh = true;
        return false;
    }
    _invalidWithoutMesh = false;
    // Ground enabled this frame is walkable at once, not only after the next frame's rebuild.
    _system->RebuildNow();
    return _system->Agents().SetDestination(_id, destination);
}

Vec3 NavMeshAgent::Destination() const {
    // Without a server agent the destination is the object's own position, as if it had arrived.
    return _system && _id ? _system->Agents().Destination(_id) : GetTransform().Position();
}

void NavMeshAgent::ResetPath() {
    if (_system && _id)
        _system->Agents().ResetPath(_id);
}

bool NavMeshAgent::IsStopped() const {
    return _system && _id && _system->Agents().IsStopped(_id);
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (_system && _id)
        _system->Agents().SetStopped(_id, stopped);
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!_system || !_id)
        return false;
    // Ground changed this frame has to be in the mesh before the target is looked up.
    _system->RebuildNow();
    NavAgents& agents = _system->Agents();
    if (!agents.Warp(_id, position))
        return false;
    Transform& t = GetTransform();
    // The object moves at once instead of at the next Update. Recording the snapped position and
    // the new version keeps Update from treating this as an outside move and warping again.
    _written = agents.Position(_id);
    t.SetPosition(_written);
    _seenVersion = t.HierarchyVersion();
    return true;
}

bool NavMeshAgent::HasPath() const {
    return _system && _id && _system->Agents().HasPath(_id);
}
bool NavMeshAgent::PathPending() const {
    return _system && _id && _system->Agents().PathPending(_id);
}

NavPathStatus NavMeshAgent::PathStatus() const {
    // With no server agent an idle component reads as Complete; only a refused SetDestination
    // turns that into Invalid.
    if (!_system || !_id)
        return _invalidWithoutMesh ? NavPathStatus::Invalid : NavPathStatus::Complete;
    return _system->Agents().PathStatus(_id);
}

float NavMeshAgent::RemainingDistance() const {
    return _system && _id ? _system->Agents().RemainingDistance(_id) : 0.0f;
}

Vec3 NavMeshAgent::Velocity() const {
    return _system && _id ? _system->Agents().Velocity(_id) : Vec3(0.0f);
}
bool NavMeshAgent::IsOnNavMesh() const {
    return _system && _id && _system->Agents().IsOnNavMesh(_id);
}

void NavMeshAgent::SetAvoidanceRadius(float radius) {
    _params.avoidanceRadius = std::max(0.0f, radius);
    Push();
}

// ======================================================================== bodies

void NavMeshBody::SetRadius(float radius) {
    // Stored even when unregistered, since AddBody passes it on at registration.
    _radius = std::max(0.0f, radius);
    if (_system && _id)
        _system->Agents().SetBodyRadius(_id, _radius);
}

void NavMeshBody::OnEnable() {
    NavigationSystem* system = NavigationSystem::For(Scenes());
    if (!system) {
        LogWarning(Object().Path() + ": navigation body enabled with no NavigationSystem; nobody avoids it");
        return;
    }
    system->AddBody(*this);
}

void NavMeshBody::OnDisable() {
    // Null when no system was found on enable or when the system was destroyed first.
    if (_system)
        _system->RemoveBody(*this);
}

void NavMeshAgent::OnEnable() {
    NavigationSystem* system = NavigationSystem::For(Scenes());
    if (!system) {
        LogWarning(Object().Path() + ": navigation agent enabled with no NavigationSystem; it does not move");
        return;
    }
    system->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (_system)
        _system->RemoveAgent(*this);
}

} // namespace engine
