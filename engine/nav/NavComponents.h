// engine/nav/NavComponents: the scene side of navigation. NavMeshGround and NavMeshObstacle mark boxes
// the mesh is baked from (walkable top, blocking volume); enabling, disabling, moving or resizing one
// rebuilds the mesh tiles under it at the next frame. NavMeshAgent walks its scene object over the
// mesh; NavMeshBody marks something moved by other means (the player) that avoiding agents keep clear
// of. All thin wrappers over NavigationSystem. Main thread; any phase (agents move after Update).
#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavAgents.h"

namespace engine {

class NavigationSystem;
template <class T>
class ContentFields;

// A box in the object's local space (centre, size), scaled and turned with the object.
class NavMeshBox : public Component {
public:
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);
    virtual bool IsObstacle() const = 0;
    // The box in world space.
    NavBox WorldBox() const;

    // Content (NavContent.h): "center", "size".
    static void Describe(ContentFields<NavMeshBox>& fields);

protected:
    NavMeshBox() = default;
    NavMeshBox(const NavMeshBox& other) : Component(other), _center(other._center), _size(other._size) {}
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    Vec3 _center{0.0f};
    Vec3 _size{1.0f};
    NavigationSystem* _system = nullptr;
};

// Ground agents walk on: the top face of the box.
class NavMeshGround : public NavMeshBox {
public:
    NavMeshGround() = default;
    NavMeshGround(const NavMeshGround&) = default;
    bool IsObstacle() const override { return false; }
    static void Describe(ContentFields<NavMeshGround>& fields);
};

// A volume agents walk around (a building, a fence). Meant for things that rarely move: each move
// rebuilds the tiles under it.
class NavMeshObstacle : public NavMeshBox {
public:
    NavMeshObstacle() = default;
    NavMeshObstacle(const NavMeshObstacle&) = default;
    bool IsObstacle() const override { return true; }
    static void Describe(ContentFields<NavMeshObstacle>& fields);
};

class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other) : Component(other), _params(other._params) {}

    // ---- settings (authored)
    float Speed() const { return _params.speed; }
    void SetSpeed(float speed);
    float AngularSpeed() const { return _params.angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    float Acceleration() const { return _params.acceleration; }
    void SetAcceleration(float acceleration);
    float StoppingDistance() const { return _params.stoppingDistance; }
    void SetStoppingDistance(float distance);
    bool AutoBraking() const { return _params.autoBraking; }
    void SetAutoBraking(bool autoBraking);
    bool UpdateRotation() const { return _params.updateRotation; }
    void SetUpdateRotation(bool updateRotation);
    // 0: walks through other agents and bodies.
    float AvoidanceRadius() const { return _params.avoidanceRadius; }
    void SetAvoidanceRadius(float radius);

    // ---- moving
    // Planned by the next agent update (PathPending until then). False when the agent is not active on
    // a mesh; the path status then reads Invalid.
    bool SetDestination(Vec3 destination);
    Vec3 Destination() const;
    void ResetPath();
    bool IsStopped() const;
    void SetStopped(bool stopped);
    void Stop() { SetStopped(true); }
    void Resume() { SetStopped(false); }
    // Moves the object to the nearest mesh point now, dropping the path; false when there is none.
    bool Warp(Vec3 position);

    // ---- state
    bool HasPath() const;
    bool PathPending() const;
    NavPathStatus PathStatus() const;
    // Along the path to its end: infinity while pending, 0 without a path.
    float RemainingDistance() const;
    Vec3 Velocity() const;
    bool IsOnNavMesh() const;
    AgentId Id() const { return _id; }

    // Content (NavContent.h): "speed", "angularSpeed", "acceleration", "stoppingDistance",
    // "autoBraking", "updateRotation", "avoidanceRadius".
    static void Describe(ContentFields<NavMeshAgent>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    void Push();

    NavAgentParams _params;
    NavigationSystem* _system = nullptr;
    AgentId _id;
    uint64_t _seenVersion = 0;
    Vec3 _written{0.0f};
    bool _invalidWithoutMesh = false;
};

// A disc around the object (at its position, `radius` wide) that avoiding agents steer around; it
// follows the object every frame and never changes the mesh.
class NavMeshBody : public Component {
public:
    NavMeshBody() = default;
    NavMeshBody(const NavMeshBody& other) : Component(other), _radius(other._radius) {}

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    NavBodyId Id() const { return _id; }

    // Content (NavContent.h): "radius".
    static void Describe(ContentFields<NavMeshBody>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    float _radius = 0.5f;
    NavigationSystem* _system = nullptr;
    NavBodyId _id;
};

} // namespace engine
