// engine/nav/NavAgents: the navigation server's agents. Owns agents that walk a NavMesh toward
// destinations: path planning (a few plans per update, so a burst of requests never stalls a frame),
// steering with speed, acceleration and braking, turning at an angular speed, stopping distance and
// arrival, and local avoidance: an agent with an avoidance radius steers around the others and around
// bodies moved by other means (a player), choosing among sampled velocities the one nearest its wish
// that collides latest. Knows nothing of scene objects (NavigationSystem mirrors the components).
// Main thread only; Update once per frame.
#pragma once

#include "engine/base/SlotHandle.h"
#include "engine/nav/NavMesh.h"

#include <cstdint>
#include <memory>

namespace engine {

using AgentId = SlotHandle<struct NavAgentTag>;
// A body the agents keep clear of that the navigation does not move (the player).
using NavBodyId = SlotHandle<struct NavBodyTag>;

struct NavAgentParams {
    float speed = 3.5f;          // top speed, units per second
    float angularSpeed = 120.0f; // degrees per second the facing turns toward the motion
    float acceleration = 8.0f;   // units per second², for speeding up, turning and braking
    float stoppingDistance = 0.0f;
    bool autoBraking = true; // slow down to arrive at the stopping distance instead of overshooting
    bool updateRotation = true;
    // Keeps this far (plus the other's radius) from other avoiding agents and from bodies; 0 walks
    // through everything that is not an obstacle of the mesh.
    float avoidanceRadius = 0.0f;
};

class NavAgents {
public:
    explicit NavAgents(const NavMesh& mesh);
    ~NavAgents();
    NavAgents(const NavAgents&) = delete;
    NavAgents& operator=(const NavAgents&) = delete;

    // An agent placed at the nearest point of the mesh (or left where it is, off the mesh, when there
    // is none; it joins the mesh when one appears under it).
    AgentId Add(Vec3 position, Quat rotation, const NavAgentParams& params = {});
    void Remove(AgentId agent);
    bool IsValid(AgentId agent) const;
    size_t Count() const;

    const NavAgentParams& Params(AgentId agent) const;
    void SetParams(AgentId agent, const NavAgentParams& params);

    // Asks for a path; it is planned by the next Update (PathPending until then). False, with an
    // invalid path status, when the agent is not on the mesh.
    bool SetDestination(AgentId agent, Vec3 destination);
    Vec3 Destination(AgentId agent) const;
    // Forgets the path and the destination; the agent brakes to a stop.
    void ResetPath(AgentId agent);
    // A stopped agent keeps its path but brakes and does not move along it until resumed.
    void SetStopped(AgentId agent, bool stopped);
    bool IsStopped(AgentId agent) const;
    // Moves the agent to the nearest mesh point at once, dropping its path. False when there is none.
    bool Warp(AgentId agent, Vec3 position);
    // The facing (game code may turn an agent; Update turns it only while it moves).
    void SetRotation(AgentId agent, Quat rotation);

    Vec3 Position(AgentId agent) const;
    Quat Rotation(AgentId agent) const;
    Vec3 Velocity(AgentId agent) const;
    bool IsOnNavMesh(AgentId agent) const;
    bool HasPath(AgentId agent) const;
    bool PathPending(AgentId agent) const;
    NavPathStatus PathStatus(AgentId agent) const;
    // Along the path to its end; infinity while pending, 0 without a path.
    float RemainingDistance(AgentId agent) const;
    // The corners still ahead, the agent's position first.
    std::vector<Vec3> PathCorners(AgentId agent) const;

    // ---- bodies the agents steer around
    NavBodyId AddBody(Vec3 position, float radius);
    // Where the body is now; its velocity is taken from the last two positions over `dt`.
    void MoveBody(NavBodyId body, Vec3 position, float dt);
    void SetBodyRadius(NavBodyId body, float radius);
    void RemoveBody(NavBodyId body);
    size_t BodyCount() const;

    // Plans up to this many pending paths per Update; the rest wait for the next.
    void SetPlansPerUpdate(int plans);

    // Plans pending paths, then moves every agent by `dt` seconds.
    void Update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
