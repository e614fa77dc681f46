// engine/physics/PhysicsListener: the interface a component implements to hear about triggers and
// collisions of colliders on its own scene object (and, on a rigid body's object, of every collider
// attached to that body). Owns nothing. Called by the PhysicsSystem right after each fixed step, and
// at once when a collider in a pair is deactivated or destroyed (its exit).
#pragma once

namespace engine {

class Collider;

class IPhysicsListener {
public:
    virtual ~IPhysicsListener() = default;

    // `other` is the collider on the far side of the pair; valid for the call only.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionBegin(Collider& other) { (void)other; }
    virtual void OnCollisionEnd(Collider& other) { (void)other; }
};

} // namespace engine
