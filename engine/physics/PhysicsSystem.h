// engine/physics/PhysicsSystem: joins the physics server to the scene runtime. Owns the PhysicsWorld
// of one SceneManager and runs it on the loop's fixed step, after FixedUpdate: it reads moved
// kinematic bodies and non-static colliders from their transforms, steps, writes dynamic bodies
// back, then tells IPhysicsListener components about the step's trigger and collision events. Does
// not own the components; they find the system through For(SceneManager). Main thread; queries from
// any phase.
#pragma once

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsWorld.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneManager;
class FrameLoop;
class Component;
class Collider;
class RigidBody;
class IPhysicsListener;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr; // valid until the end of the frame at least
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0;
};

class PhysicsSystem {
public:
    // The fixed-step handler runs at `order` among the loop's fixed-step handlers (the scene's
    // FixedUpdate runs at 0). Components already enabled in the manager's scenes join at once.
    explicit PhysicsSystem(SceneManager& scenes, int order = 100);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The system serving `scenes`, or null.
    static PhysicsSystem* For(const SceneManager& scenes);

    PhysicsWorld& World() { return _world; }
    const PhysicsWorld& World() const { return _world; }

    // ---- layers by name (content names them; the matrix lives in World())
    void NameLayer(int layer, std::string name);
    // -1 when no layer has that name.
    int LayerNamed(std::string_view name) const;
    const std::string& LayerName(int layer) const;

    // ---- queries, in terms of components
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                      LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore) const;

    // One fixed step: sync, simulate, write back, notify. The loop calls it; tests may too.
    void Step(float dt);

private:
    friend class Collider;
    friend class RigidBody;

    struct Delivery;

    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void MarkChanged(Collider& collider);
    // The body a collider should ride on now: the nearest enabled, registered one up its chain.
    RigidBody* BodyFor(const Collider& collider) const;
    void PlaceCollider(Collider& collider, bool force);
    // The moving or the resting list, as the static flag asks. Relist moves a collider whose flag
    // changed; never while the moving list is walked.
    void Enlist(Collider& collider);
    void Unlist(Collider& collider);
    void Relist(Collider& collider);
    Pose ColliderWorldPose(const Collider& collider) const;
    void ReadTransforms();
    void WriteBack();
    void Deliver(const std::vector<PhysicsEvent>& events);
    // Each delivery depth works on a list of its own, kept for the next one.
    std::unique_ptr<Delivery> BorrowDelivery();
    void ReturnDelivery(std::unique_ptr<Delivery> delivery);
    // Calls the listeners of `self`'s object and of `body`'s object (when another) about `other`.
    void Dispatch(PhysicsEventType type, Collider& self, RigidBody* body, Collider& other);
    template <class T>
    static void SwapRemove(std::vector<T>& list, size_t slot);

    SceneManager& _scenes;
    FrameLoop& _loop; // outlives the manager in every set-up, so teardown needs only the loop
    PhysicsWorld _world;
    int _handler = -1;
    // A collider whose moves are looked for, with its transform beside it, so the per-step check
    // walks one array.
    struct Watch {
        Collider* collider;
        const Transform* transform;
        uint64_t seen;
    };
    std::vector<RigidBody*> _bodies;
    std::vector<Watch> _moving;
    // Static colliders: never visited by the step, only kept for teardown.
    std::vector<Collider*> _resting;
    std::vector<Handle<Collider>> _changed; // size or centre changed since the last step
    std::string _layerNames[kLayerCount];
    Delivery* _delivering = nullptr;
    std::vector<std::unique_ptr<Delivery>> _spareDeliveries;
    std::vector<std::pair<Handle<Component>, IPhysicsListener*>> _listeners; // scratch for Dispatch
    std::vector<Collider*> _spareColliders;                                  // scratch for bodies' colliders
    std::vector<PhysicsEvent> _spareEnded; // scratch for a leaving collider's ends
};

} // namespace engine
