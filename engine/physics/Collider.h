// engine/physics/Collider: box, sphere and capsule collider components, thin wrappers over the
// PhysicsWorld's colliders. A collider belongs to the nearest enabled RigidBody on its object or an
// ancestor, and is static without one; its shape follows the object's scale. Changes to centre, size
// or flags take effect at the next fixed step. Main thread; any phase.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsSystem;
class RigidBody;

class Collider : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);
    int Layer() const { return _layer; }
    // 0..31; out of range throws std::out_of_range.
    void SetLayer(int layer);
    // The shape's centre in the object's local space.
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    // A static collider promises its object never moves: the fixed step does not visit it, so a
    // field of idle tile triggers costs nothing per step. Its pose and scale are read when it joins
    // a world (enabled, activated) and at the next step after its centre, size or this flag change;
    // a move, scale or reparenting of its object or an ancestor, relative to the body it rides on (or
    // to the world without one), is not seen until then. A body it rides on still carries it.
    // Layer and trigger changes, deactivation and destruction take effect as for any collider.
    bool IsStatic() const { return _isStatic; }
    void SetStatic(bool isStatic);

    // The body this collider moves with, if any (valid while both are enabled).
    RigidBody* AttachedRigidBody() const { return _body; }
    // Empty while the collider is not in a world (disabled, or no PhysicsSystem).
    ColliderId Id() const { return _id; }

    // Content (PhysicsContent.h): "isTrigger", "layer", "center", "isStatic".
    static void Describe(ContentFields<Collider>& fields);

protected:
    Collider() = default;
    Collider(const Collider& other);

    // The shape at world size for an object of the given lossy scale.
    virtual Shape WorldShape(Vec3 lossyScale) const = 0;
    // Call when a size changes, so the next step rebuilds the shape.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    bool _isTrigger = false;
    bool _isStatic = false;
    int _layer = 0;
    Vec3 _center{0.0f};

    PhysicsSystem* _system = nullptr;
    ColliderId _id;
    RigidBody* _body = nullptr;
    size_t _slot = 0;      // index in the system's list of moving or of resting colliders
    bool _resting = false; // listed as static
    bool _dirty = false;
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);
    // The collider's fields and "size".
    static void Describe(ContentFields<BoxCollider>& fields);

protected:
    Shape WorldShape(Vec3 lossyScale) const override;

private:
    Vec3 _size{1.0f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // The collider's fields and "radius".
    static void Describe(ContentFields<SphereCollider>& fields);

protected:
    Shape WorldShape(Vec3 lossyScale) const override;

private:
    float _radius = 0.5f;
};

// Stands along the object's local Y.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // Full height, caps included; never less than twice the radius.
    float Height() const { return _height; }
    void SetHeight(float height);
    // The collider's fields, "radius" and "height".
    static void Describe(ContentFields<CapsuleCollider>& fields);

protected:
    Shape WorldShape(Vec3 lossyScale) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
};

} // namespace engine
