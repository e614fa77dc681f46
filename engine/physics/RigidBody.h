// engine/physics/RigidBody: the rigid body component, a thin wrapper over a PhysicsWorld body. A
// dynamic body moves its scene object after each fixed step; a kinematic one follows its object (moved
// by game code) and pushes dynamic bodies. Colliders on its object and descendants move with it.
// Main thread; any phase (forces act on the next fixed step).
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsSystem;

class RigidBody : public Component {
public:
    RigidBody() = default;
    RigidBody(const RigidBody& other);

    // ---- settings (authored; kept while the body is out of a world)
    bool IsKinematic() const { return _desc.type == BodyType::Kinematic; }
    void SetKinematic(bool kinematic);
    float Mass() const { return _desc.mass; }
    void SetMass(float mass);
    // Per second: velocity is divided by (1 + damping × dt) each step.
    float LinearDamping() const { return _desc.linearDamping; }
    void SetLinearDamping(float damping);
    float AngularDamping() const { return _desc.angularDamping; }
    void SetAngularDamping(float damping);
    bool UseGravity() const { return _desc.useGravity; }
    void SetUseGravity(bool useGravity);
    BodyConstraints Constraints() const { return _desc.constraints; }
    void SetConstraints(BodyConstraints constraints);

    // ---- motion (zero while the body is out of a world)
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();

    // Empty while the body is not in a world.
    BodyId Id() const { return _id; }

    // Content (PhysicsContent.h): "isKinematic", "mass", "linearDamping", "angularDamping",
    // "useGravity", "constraints" (a list of BodyConstraints names).
    static void Describe(ContentFields<RigidBody>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    BodyDesc _desc;
    PhysicsSystem* _system = nullptr;
    BodyId _id;
    uint64_t _seenVersion = 0;
    size_t _slot = 0; // index in the system's list
};

} // namespace engine
