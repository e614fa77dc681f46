/*
 * Implements the component side of colliders and rigid bodies: the components keep the authored
 * values and pass changes on while they are in a physics world. OnEnable looks up the
 * PhysicsSystem of the component's SceneManager and joins it; joining fills in _system and _id,
 * which the setters test before they touch the world. Trigger, layer and body settings go through
 * at once, while a collider's centre, size and static flag mark it dirty and wait for the next
 * step, which asks WorldShape for the new shape.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

// ======================================================================== Collider

Collider::Collider(const Collider& other)
    : Component(other), _isTrigger(other._isTrigger), _isStatic(other._isStatic), _layer(other._layer),
      _center(other._center) {}

void Collider::SetStatic(bool isStatic) {
    if (_isStatic == isStatic)
        return;
    _isStatic = isStatic;
    // Re-read the pose now that moves are (or are no longer) watched.
    ShapeChanged();
}

void Collider::SetTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger)
        return;
    _isTrigger = isTrigger;
    if (_system && _id)
        _system->World().SetColliderTrigger(_id, isTrigger);
}

// The range is checked first, so a bad layer throws with the old one still in place, whether or
// not the collider is in a world.
void Collider::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("Collider layer " + std::to_string(layer) + " is outside 0..31");
    if (_layer == layer)
        return;
    _layer = layer;
    if (_system && _id)
        _system->World().SetColliderLayer(_id, layer);
}

void Collider::SetCenter(Vec3 center) {
    _center = center;
    ShapeChanged();
}

// The dirty flag keeps several changes before one step from queueing the collider again. Outside a
// world nothing is queued; AddCollider builds from the current values and clears the flag.
void Collider::ShapeChanged() {
    if (_dirty)
        return;
    _dirty = true;
    if (_system)
        _system->MarkChanged(*this);
}

void Collider::OnEnable() {
    // With no system the collider stays out, but a PhysicsSystem constructed later picks up the
    // enabled components it finds in the scenes.
    PhysicsSystem* system = PhysicsSystem::For(Scenes());
    if (!system) {
        LogWarning(Object().Path() + ": collider enabled with no PhysicsSystem; it takes no part in physics");
        return;
    }
    system->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_system)
        _system->RemoveCollider(*this);
}

void BoxCollider::SetSize(Vec3 size) {
    _size = size;
    ShapeChanged();
}

Shape BoxCollider::WorldShape(Vec3 scale) const {
    // Box takes half extents, and abs keeps them positive under a mirroring scale: size (2, 1, 1)
    // at scale (-3, 1, 1) gives (3, 0.5, 0.5).
    return Shape::Box(glm::abs(_size * scale) * 0.5f);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

Shape SphereCollider::WorldShape(Vec3 scale) const {
    Vec3 s = glm::abs(scale);
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, -4, 2) gives 2.
    return Shape::Sphere(std::fabs(_radius) * std::max({s.x, s.y, s.z}));
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

Shape CapsuleCollider::WorldShape(Vec3 scale) const {
    Vec3 s = glm::abs(scale);
    float radius = std::fabs(_radius) * std::max(s.x, s.z);
    // Keeps the caps from overlapping: radius 0.5 and height 2 at scale (3, 1, 1) give radius 1.5
    // and height max(2, 3) = 3.
    return Shape::Capsule(radius, std::max(std::fabs(_height) * s.y, 2 * radius));
}

// ======================================================================== RigidBody

RigidBody::RigidBody(const RigidBody& other) : Component(other), _desc(other._desc) {}

// _desc keeps the setting even out of a world, since AddBody creates the body from it.
void RigidBody::SetKinematic(bool kinematic) {
    _desc.type = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
    if (_system && _id)
        _system->World().SetBodyType(_id, _desc.type);
}

void RigidBody::SetMass(float mass) {
    _desc.mass = mass;
    if (_system && _id)
        _system->World().SetMass(_id, mass);
}

void RigidBody::SetLinearDamping(float damping) {
    _desc.linearDamping = damping;
    if (_system && _id)
        _system->World().SetDamping(_id, _desc.linearDamping, _desc.angularDamping);
}

void RigidBody::SetAngularDamping(float damping) {
    _desc.angularDamping = damping;
    if (_system && _id)
        _system->World().SetDamping(_id, _desc.linearDamping, _desc.angularDamping);
}

void RigidBody::SetUseGravity(bool useGravity) {
    _desc.useGravity = useGravity;
    if (_system && _id)
        _system->World().SetUseGravity(_id, useGravity);
}

void RigidBody::SetConstraints(BodyConstraints constraints) {
    _desc.constraints = constraints;
    if (_system && _id)
        _system->World().SetConstraints(_id, constraints);
}

Vec3 RigidBody::Velocity() const {
    return _system && _id ? _system->World().LinearVelocity(_id) : Vec3(0.0f);
}

// The component does not store velocity: one set while the body is out of a world is dropped.
void RigidBody::SetVelocity(Vec3 velocity) {
    if (_system && _id)
        _system->World().SetLinearVelocity(_id, velocity);
}

Vec3 RigidBody::AngularVelocity() const {
    return _system && _id ? _system->World().AngularVelocity(_id) : Vec3(0.0f);
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    if (_system && _id)
        _system->World().SetAngularVelocity(_id, velocity);
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (_system && _id)
        _system->World().AddForce(_id, force, mode);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    if (_system && _id)
        _system->World().AddTorque(_id, torque, mode);
}

bool RigidBody::IsSleeping() const {
    return _system && _id && _system->World().IsSleeping(_id);
}

void RigidBody::WakeUp() {
    if (_system && _id)
        _system->World().WakeUp(_id);
}

void RigidBody::OnEnable() {
    PhysicsSystem* system = PhysicsSystem::For(Scenes());
    if (!system) {
        LogWarning(Object().Path() + ": rigid body enabled with no PhysicsSystem; it does not move");
        return;
    }
    system->AddBody(*this);
}

void RigidBody::OnDisable() {
    // _system is null if the body never joined or the system has since been destroyed; then there
    // is nothing to leave.
    if (_system)
        _system->RemoveBody(*this);
}

} // namespace engine
