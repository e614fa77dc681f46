// engine/nav/NavigationSystem: joins the navigation server to the scene runtime. Owns the NavMesh
// and NavAgents of one SceneManager; each frame, after Update, it rebuilds the mesh tiles under ground
// and obstacle boxes that changed (the whole mesh the first time), takes where the bodies are, then moves
// the agents and writes their scene objects. Components find it through For(SceneManager). Main thread;
// queries any phase.
#pragma once

#include "engine/nav/NavAgents.h"
#include "engine/nav/NavMesh.h"

#include <vector>

namespace engine {

class SceneManager;
class FrameLoop;
class NavMeshBox;
class NavMeshAgent;
class NavMeshBody;

class NavigationSystem {
public:
    // The frame handler runs at `order` among the loop's Update handlers (scene Update runs at 0).
    explicit NavigationSystem(SceneManager& scenes, NavMeshSettings settings = {}, int order = 100);
    ~NavigationSystem();
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    static NavigationSystem* For(const SceneManager& scenes);

    NavMesh& Mesh() { return _mesh; }
    const NavMesh& Mesh() const { return _mesh; }
    NavAgents& Agents() { return _agents; }

    // Rebuilds what changed first, so ground enabled this frame already counts.
    NavPath FindPath(Vec3 from, Vec3 to) {
        RebuildNow();
        return _mesh.FindPath(from, to);
    }

    // Rebuilds what changed now instead of at the next frame (scene set-up, tests).
    void RebuildNow();
    // Tiles with walkable polygons built by the last rebuild, and how many rebuilds ran.
    int LastRebuiltTiles() const { return _lastRebuilt; }
    int RebuildCount() const { return _rebuilds; }

    // One frame: rebuild what changed, move agents by `dt`, write their objects.
    void Update(float dt);

private:
    friend class NavMeshBox;
    friend class NavMeshAgent;
    friend class NavMeshBody;

    struct Tracked {
        NavMeshBox* box;
        NavBox world;
        uint64_t seen;
    };

    void AddBox(NavMeshBox& box);
    void RemoveBox(NavMeshBox& box);
    void BoxChanged(NavMeshBox& box);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AddBody(NavMeshBody& body);
    void RemoveBody(NavMeshBody& body);
    void Dirty(const NavBox& box);
    NavMeshSource Source() const;

    SceneManager& _scenes;
    FrameLoop& _loop; // outlives the manager in every set-up, so teardown needs only the loop
    NavMesh _mesh;
    NavAgents _agents;
    int _handler = -1;
    std::vector<Tracked> _boxes;
    std::vector<NavMeshAgent*> _agentComponents;
    std::vector<NavMeshBody*> _bodyComponents;
    std::vector<NavBounds> _dirty;
    bool _everBuilt = false;
    int _lastRebuilt = 0;
    int _rebuilds = 0;
};

} // namespace engine
