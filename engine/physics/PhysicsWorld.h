// engine/physics/PhysicsWorld: the physics server. Owns rigid bodies, colliders (box, sphere, capsule;
// solid or trigger), collision layers, the fixed-step simulation (Bullet underneath) and the trigger and
// collision events of each step, plus ray and overlap queries. Knows nothing of scene objects: the
// PhysicsSystem mirrors components into it through the opaque ids below.
// Main thread only. Step from the loop's fixed step; everything else from any phase, but not from
// inside Step.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/SlotHandle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// Opaque ids; a default id is empty, and an id of something destroyed stays invalid forever.
using BodyId = SlotHandle<struct BodyTag>;
using ColliderId = SlotHandle<struct ColliderTag>;

constexpr int kLayerCount = 32;
using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask LayerBit(int layer) {
    return LayerMask(1) << layer;
}

enum class ShapeType { Box = 0, Sphere = 1, Capsule = 2 };

// Sizes are final world sizes (the caller applies any scale). A capsule stands along its local Y;
// `height` is its full height, caps included.
struct Shape {
    ShapeType type = ShapeType::Box;
    Vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.0f;

    static Shape Box(Vec3 halfExtents) { return {ShapeType::Box, halfExtents, 0.5f, 2.0f}; }
    static Shape Sphere(float radius) { return {ShapeType::Sphere, Vec3(0.5f), radius, 2.0f}; }
    static Shape Capsule(float radius, float height) {
        return {ShapeType::Capsule, Vec3(0.5f), radius, height};
    }
};

struct Pose {
    Vec3 position{0.0f};
    Quat rotation = kIdentityRotation;
};

enum class BodyType { Dynamic = 0, Kinematic = 1 };

enum class BodyConstraints : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezeRotationX = 8,
    FreezeRotationY = 16,
    FreezeRotationZ = 32,
    FreezePosition = 7,
    FreezeRotation = 56,
    FreezeAll = 63,
};
constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
    return BodyConstraints(uint8_t(a) | uint8_t(b));
}
constexpr BodyConstraints operator&(BodyConstraints a, BodyConstraints b) {
    return BodyConstraints(uint8_t(a) & uint8_t(b));
}
constexpr bool Any(BodyConstraints c) {
    return uint8_t(c) != 0;
}

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    Pose pose{};
    float mass = 1.0f;
    // Per second: each step velocity is divided by (1 + damping × dt).
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool useGravity = true;
    BodyConstraints constraints = BodyConstraints::None;
};

struct ColliderDesc {
    Shape shape;
    // World pose when `body` is empty; otherwise the pose relative to the body.
    Pose pose{};
    BodyId body{};
    bool isTrigger = false;
    int layer = 0;
};

enum class ForceMode {
    Force = 0,          // mass × distance / s², spread over the next step
    Acceleration = 1,   // distance / s², spread over the next step, mass ignored
    Impulse = 2,        // mass × distance / s, at once
    VelocityChange = 3, // distance / s, at once, mass ignored
};

enum class PhysicsEventType {
    TriggerEnter = 0,
    TriggerStay = 1,
    TriggerExit = 2,
    CollisionBegin = 3,
    CollisionEnd = 4
};

// One pair event. `a` is the collider of the pair created first.
struct PhysicsEvent {
    PhysicsEventType type;
    ColliderId a;
    ColliderId b;
    friend bool operator==(const PhysicsEvent&, const PhysicsEvent&) = default;
};

enum class QueryTriggers { Ignore = 0, Collide = 1 };

struct RayHit {
    ColliderId collider;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- world
    void SetGravity(Vec3 gravity);
    Vec3 Gravity() const;
    // The layer matrix; every pair of layers collides until told otherwise. Symmetric.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // ---- bodies
    BodyId CreateBody(const BodyDesc& desc);
    // Its colliders stay behind as static colliders at their last world pose. Pairs that end
    // because of this are appended to `ended` (not reported by the next Step).
    void DestroyBody(BodyId body, std::vector<PhysicsEvent>* ended = nullptr);
    bool IsValid(BodyId body) const;

    void SetBodyType(BodyId body, BodyType type);
    BodyType GetBodyType(BodyId body) const;
    void SetMass(BodyId body, float mass);
    float Mass(BodyId body) const;
    void SetDamping(BodyId body, float linear, float angular);
    float LinearDamping(BodyId body) const;
    float AngularDamping(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    bool UsesGravity(BodyId body) const;
    void SetConstraints(BodyId body, BodyConstraints constraints);
    BodyConstraints Constraints(BodyId body) const;

    // Dynamic: a teleport (velocity kept). Kinematic: where the body moves by the next step, pushing
    // dynamic bodies on the way.
    void SetBodyPose(BodyId body, const Pose& pose);
    Pose BodyPose(BodyId body) const;
    // Components on frozen axes read and write as zero. Kinematic bodies report the velocity of
    // their last move.
    Vec3 LinearVelocity(BodyId body) const;
    void SetLinearVelocity(BodyId body, Vec3 velocity);
    Vec3 AngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, Vec3 velocity);
    // Ignored by kinematic bodies.
    void AddForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, Vec3 torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping(BodyId body) const;
    void WakeUp(BodyId body);

    // ---- colliders
    ColliderId CreateCollider(const ColliderDesc& desc);
    // Pairs that end because of this are appended to `ended`, so the caller can tell both sides while
    // both still exist; the next Step does not report them again.
    void DestroyCollider(ColliderId collider, std::vector<PhysicsEvent>* ended = nullptr);
    bool IsValid(ColliderId collider) const;
    // A disabled collider takes part in nothing; its pairs end as with DestroyCollider.
    void SetColliderEnabled(ColliderId collider, bool enabled, std::vector<PhysicsEvent>* ended = nullptr);
    bool ColliderEnabled(ColliderId collider) const;
    void SetColliderShape(ColliderId collider, const Shape& shape);
    // World pose for a static collider, pose relative to its body otherwise.
    void SetColliderPose(ColliderId collider, const Pose& pose);
    void SetColliderTrigger(ColliderId collider, bool isTrigger);
    void SetColliderLayer(ColliderId collider, int layer);
    // Moves the collider onto `body` at `pose` relative to it, or (empty body) makes it static at the
    // world `pose`.
    void AttachCollider(ColliderId collider, BodyId body, const Pose& pose);
    const ColliderDesc& Collider(ColliderId collider) const;
    Pose ColliderWorldPose(ColliderId collider) const;
    // One pointer of the caller's, for mapping ids back to its own objects.
    void SetUserData(ColliderId collider, void* data);
    void* UserData(ColliderId collider) const;

    // ---- simulation
    // Advances by `dt` seconds, then works out this step's events.
    void Step(float dt);
    // The events of the last Step: trigger enters, stays, exits, then collision begins and ends; each
    // group ordered by the pair's creation order. A trigger pair needs a trigger on one side and a
    // body on at least one side (static against static is never checked); a collision pair needs two
    // solid colliders and a dynamic body.
    const std::vector<PhysicsEvent>& Events() const;

    // ---- queries (colliders as of the last Step or the last change made since)
    std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask = kAllLayers,
                                  QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Every hit, nearest first.
    std::vector<RayHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                   LayerMask mask = kAllLayers,
                                   QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Colliders overlapping the box or sphere, in creation order.
    std::vector<ColliderId> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                       LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::vector<ColliderId> OverlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::Ignore) const;

    // ---- counts
    size_t BodyCount() const;
    size_t ColliderCount() const;
    size_t TriggerPairCount() const;
    size_t ContactPairCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
