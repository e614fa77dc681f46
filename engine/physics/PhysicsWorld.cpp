// PhysicsWorld, in sections:
//   conversions and records
//   Impl: slots, Bullet objects, trees
//   world and layers
//   bodies
//   colliders
//   step: simulation, trigger pairs, contact pairs, events
//   queries
//
// Only solid colliders live in Bullet's world; triggers live in our own AABB trees beside it, one for
// colliders on bodies (the movers) and one for static ones. Each step asks the trees only about the
// movers, so ten thousand static tile triggers cost a tree descent, not ten thousand pair checks.

#include "engine/physics/PhysicsWorld.h"

#include "engine/base/SlotMap.h"
#include "engine/physics/detail/Geometry.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// ======================================================================== conversions and records

namespace {

btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
btQuaternion ToBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
// The argument order changes here: Bullet's quaternion constructor takes x, y, z, w and glm's
// takes w first. Copying one order into the other still compiles and yields a different rotation.
Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
// Rotations are normalized on the way in and again on the way out, so rounding from repeated steps
// and compositions does not build up in the stored poses.
btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(glm::normalize(p.rotation)), ToBt(p.position));
}
Pose FromBt(const btTransform& t) {
    return {FromBt(t.getOrigin()), glm::normalize(FromBt(t.getRotation()))};
}

// Applies the local pose first, then the parent's. A parent at (1,0,0) turned 90 degrees about +Z
// with a local position of (2,0,0) gives (1,2,0). Swapping the quaternion factors would turn the
// local rotation about the wrong axes.
Pose Compose(const Pose& parent, const Pose& local) {
    return {parent.position + parent.rotation * local.position,
            glm::normalize(parent.rotation * local.rotation)};
}

// Compares within a tolerance: one millionth per axis for position, and roughly a thousandth of a
// radian for rotation. A caller that skips the write on a match keeps its older stored pose, so
// slow drift adds up against that pose and gets through in the end.
bool SamePose(const Pose& a, const Pose& b) {
    const float eps = 1e-6f;
    Vec3 dp = glm::abs(a.position - b.position);
    if (dp.x > eps || dp.y > eps || dp.z > eps)
        return false;
    // The absolute value is needed because q and -q are the same rotation: their dot product is
    // -1, not 1.
    return std::fabs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-7f;
}

// Exact comparison of every dimension, including those the shape's type does not use. A box whose
// unused radius differs therefore counts as changed, which costs a rebuild and nothing else.
bool SameShape(const Shape& a, const Shape& b) {
    return a.type == b.type && a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height;
}

// A true flag clears that axis, so callers can pass the freeze bits as they are.
Vec3 Mask(Vec3 v, bool x, bool y, bool z) {
    return Vec3(x ? 0.0f : v.x, y ? 0.0f : v.y, z ? 0.0f : v.z);
}

// Bullet damps by (1 - d)^dt per step; we promise v / (1 + k dt), which tolerates any k >= 0.
float BulletDamping(float perSecond, float dt) {
    // Also keeps the division by dt below away from zero.
    if (perSecond <= 0 || dt <= 0)
        return 0;
    // Solves (1 - d)^dt = 1 / (1 + k dt) for d. With k = 2 and dt = 0.5 the base is 2 and the
    // exponent -2, so d = 0.75; Bullet then scales velocity by 0.25^0.5 = 0.5, which is the
    // promised 1 / (1 + 2 * 0.5).
    return 1.0f - std::pow(1.0f + perSecond * dt, -1.0f / dt);
}

// Tags kept in Bullet's second user index. They say whether the first user index is a collider
// slot or a body slot, two number ranges that overlap.
constexpr int kUserStaticCollider = 1;
constexpr int kUserBody = 2;
// Bullet keeps contact points for shapes that are near but still apart. Points with a gap wider
// than this do not count as touching when contact pairs are gathered.
constexpr float kContactSlop = 0.01f;
// Extra room around a moving leaf. While the collider stays inside the enlarged volume, its tree
// update has nothing to do.
constexpr float kTreeMargin = 0.1f;

// Two colliders, ordered and compared by serial and not by slot, since a slot can be taken again
// by a later collider. The ids ride along for the events. MakePair puts the lower serial first,
// which is what makes equality work whichever side found the pair.
struct Pair {
    uint64_t serialA, serialB;
    ColliderId a, b;
    bool operator<(const Pair& o) const {
        return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
    }
    bool operator==(const Pair& o) const { return serialA == o.serialA && serialB == o.serialB; }
};

// Only layers and body kinds decide whether Bullet pairs two objects: static against kinematic never
// collides (nothing would move), which the default filter gets wrong.
struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept the other's layer.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
    }
};

[[noreturn]] void BadId(const char* what) {
    throw std::out_of_range(std::string("PhysicsWorld: invalid ") + what);
}

} // namespace

// ======================================================================== Impl

struct PhysicsWorld::Impl {
    // What is asked for sits in `desc`; `world`, `solid`, `bounds` and `node` are derived from it
    // by RefreshSolid, and `shape`, `object` and `childIndex` by the Rebuild functions.
    // `desc.pose` is relative to the body while attached and a world pose otherwise. Change `desc`
    // without the matching refresh and queries, triggers and Bullet disagree.
    struct ColliderSlot {
        uint64_t serial = 0;
        ColliderDesc desc;
        bool enabled = true;
        void* user = nullptr;
        Pose world;
        detail::WorldSolid solid;
        detail::Aabb bounds;
        btDbvtNode* node = nullptr;
        // Which tree holds `node`. It cannot be read off `desc.body`, which may already have
        // changed by the time the node has to be removed from its old tree.
        bool nodeMoving = false;
        std::unique_ptr<btCollisionShape> shape;   // solid colliders only
        std::unique_ptr<btCollisionObject> object; // static solid colliders only
        int childIndex = -1;                       // in the body's compound, solid attached colliders only
    };

    // `rigid` holds raw pointers to `motion` and `compound`, so it is declared after them and thus
    // destroyed before them. `colliders` lists everything attached, triggers and disabled ones
    // too; `children` lists just the solid, enabled ones that went into the compound.
    struct BodySlot {
        uint64_t serial = 0;
        BodyDesc desc;
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> rigid;
        std::vector<uint32_t> colliders; // every attached collider slot
        std::vector<uint32_t> children;  // compound child index -> collider slot
        float dampedFor = -1;            // the step length Bullet's damping was converted for
    };

    Impl() : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        // Replaces Bullet's default pair filter. The layer matrix starts with every layer
        // colliding with every other.
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        for (auto& row : matrix)
            row = kAllLayers;
    }

    // The slot maps are declared after the world, so their objects die before it does. Anything
    // still registered would leave the world's own destructor walking freed objects.
    ~Impl() {
        for (auto [id, b] : bodies)
            if (b.rigid)
                world.removeRigidBody(b.rigid.get());
        for (auto [id, c] : colliders)
            if (c.object && c.object->getBroadphaseHandle())
                world.removeCollisionObject(c.object.get());
    }

    // ---- slots
    ColliderSlot& C(ColliderId id) {
        // Accessors by id throw on a stale id. DestroyBody and DestroyCollider check Valid first
        // and so let a stale id pass quietly.
        ColliderSlot* c = colliders.Find(id);
        if (!c)
            BadId("collider id");
        return *c;
    }
    const ColliderSlot& C(ColliderId id) const { return const_cast<Impl*>(this)->C(id); }
    BodySlot& B(BodyId id) {
        BodySlot* b = bodies.Find(id);
        if (!b)
            BadId("body id");
        return *b;
    }
    const BodySlot& B(BodyId id) const { return const_cast<Impl*>(this)->B(id); }
    bool Valid(ColliderId id) const { return colliders.Contains(id); }
    bool Valid(BodyId id) const { return bodies.Contains(id); }
    // Slots by index, as the trees and Bullet's user indices name them.
    ColliderSlot& Col(uint32_t slot) { return colliders.AtIndex(slot); }
    const ColliderSlot& Col(uint32_t slot) const { return colliders.AtIndex(slot); }
    ColliderId IdOf(uint32_t slot) const { return colliders.HandleAt(slot); }

    // ---- layers
    int GroupOf(int layer) const { return static_cast<int>(LayerBit(layer)); }
    int MaskOf(int layer) const { return static_cast<int>(matrix[layer]); }

    // ---- geometry
    static std::unique_ptr<btCollisionShape> MakeShape(const Shape& s) {
        switch (s.type) {
        case ShapeType::Box:
            // Sizes are floored so that a zero-sized shape still has some volume for Bullet to
            // work with.
            return std::make_unique<btBoxShape>(ToBt(glm::max(s.halfExtents, Vec3(1e-4f))));
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
        case ShapeType::Capsule: {
            float r = std::max(s.radius, 1e-4f);
            // Our height runs from tip to tip, Bullet's only between the centres of the two caps.
            // Radius 0.5 and height 2 give 1; a height of 0.8 is shorter than both caps together
            // and gives 0, a sphere.
            return std::make_unique<btCapsuleShape>(r, std::max(0.0f, s.height - 2 * r));
        }
        }
        return nullptr;
    }

    // Recomputes the world pose, the exact solid and its bounds, then the tree node. It has to run
    // after a change to the collider's shape, pose or body and after the body's own pose changes.
    // It reads the pose in the body's description, not Bullet's transform, so that one must be
    // current first.
    void RefreshSolid(uint32_t slot) {
        ColliderSlot& c = Col(slot);
        c.world = c.desc.body ? Compose(B(c.desc.body).desc.pose, c.desc.pose) : c.desc.pose;
        detail::WorldSolid& s = c.solid;
        s.center = c.world.position;
        s.axes = glm::mat3_cast(c.world.rotation);
        const Shape& shape = c.desc.shape;
        // Writes the fields that belong to the current kind; the others keep whatever an earlier
        // shape left there.
        switch (shape.type) {
        case ShapeType::Box:
            s.kind = detail::SolidKind::Box;
            s.halfExtents = glm::abs(shape.halfExtents);
            break;
        case ShapeType::Sphere:
            s.kind = detail::SolidKind::Sphere;
            s.radius = std::fabs(shape.radius);
            break;
        case ShapeType::Capsule:
            s.kind = detail::SolidKind::Capsule;
            s.radius = std::fabs(shape.radius);
            // Half the distance between the cap centres: radius 0.5 and height 2 give 1 - 0.5 =
            // 0.5, matching the length of 1 that MakeShape hands to Bullet.
            s.halfSegment = std::max(0.0f, shape.height * 0.5f - s.radius);
            break;
        }
        c.bounds = detail::BoundsOf(s);
        RefreshNode(slot);
    }

    // Brings the collider's leaf in line with its state: inserts, moves, switches tree or removes.
    // Solid colliders get a leaf as well as triggers, because triggers pair with solids and the
    // queries are answered from these trees alone, not from Bullet's world.
    void RefreshNode(uint32_t slot) {
        ColliderSlot& c = Col(slot);
        // The liveness test lets DestroyCollider call this after erasing the id, to have the leaf
        // dropped.
        bool wanted = colliders.IsLive(slot) && c.enabled;
        bool moving = static_cast<bool>(c.desc.body);
        if (c.node && (!wanted || moving != c.nodeMoving)) {
            (c.nodeMoving ? movingTree : staticTree).remove(c.node);
            c.node = nullptr;
        }
        if (!wanted)
            return;
        btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(c.bounds.min), ToBt(c.bounds.max));
        // The leaf carries the slot number itself, cast to a pointer. VisitAabb and Ray cast it
        // back; it is never dereferenced.
        void* data = reinterpret_cast<void*>(static_cast<uintptr_t>(slot));
        if (!c.node) {
            c.node = (moving ? movingTree : staticTree).insert(volume, data);
            c.nodeMoving = moving;
        } else if (moving) {
            // The stored volume may be larger than the collider. That costs some extra candidates
            // and no wrong results, since pairs and queries go on to test the exact solid.
            movingTree.update(c.node, volume, kTreeMargin);
        } else {
            staticTree.update(c.node, volume);
        }
    }

    // ---- Bullet objects
    void ApplyBodySettings(BodySlot& b) {
        // Pushes the body's description into Bullet without taking it out of the world, so
        // existing contacts survive. A change that affects pairing or the compound needs
        // RebuildBody instead.
        btRigidBody& r = *b.rigid;
        bool kinematic = b.desc.type == BodyType::Kinematic;
        btVector3 inertia(0, 0, 0);
        if (kinematic) {
            r.setMassProps(0, inertia);
            // A mass of zero makes setMassProps raise the static flag, so that flag is cleared
            // after the call and the kinematic one set in its place.
            r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            // Bullet reads a mass of zero as immovable, so a dynamic body gets a small positive
            // floor.
            float mass = std::max(b.desc.mass, 1e-4f);
            // An empty compound has no extent to derive inertia from. A body without solid
            // colliders turns like a sphere of radius 0.5: at mass 10 that is 0.4 * 10 * 0.25 = 1
            // about each axis.
            if (b.compound->getNumChildShapes() > 0)
                b.compound->calculateLocalInertia(mass, inertia);
            else
                btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
            r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            r.setMassProps(mass, inertia);
        }
        BodyConstraints k = b.desc.constraints;
        // Bullet multiplies motion by these factors, so a frozen axis becomes 0 and a free one 1.
        auto free = [&](BodyConstraints bit) { return Any(k & bit) ? 0.0f : 1.0f; };
        r.setLinearFactor(btVector3(free(BodyConstraints::FreezePositionX),
                                    free(BodyConstraints::FreezePositionY),
                                    free(BodyConstraints::FreezePositionZ)));
        r.setAngularFactor(btVector3(free(BodyConstraints::FreezeRotationX),
                                     free(BodyConstraints::FreezeRotationY),
                                     free(BodyConstraints::FreezeRotationZ)));
        // The flag and the value are both needed. The flag stops Bullet from handing out world
        // gravity when the body is added again; setGravity takes effect now, for changes that do
        // not add it again. It stores a force scaled by mass, so it belongs after setMassProps.
        if (b.desc.useGravity) {
            r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(world.getGravity());
        } else {
            r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(btVector3(0, 0, 0));
        }
        // No positive step length equals -1, so the next simulated step converts the damping
        // again.
        b.dampedFor = -1;
        // AddTorque reads the world-space inertia directly, possibly before another step has
        // refreshed it.
        r.updateInertiaTensor();
    }

    // Rebuilds the compound from the body's solid colliders and puts the body back in Bullet's world.
    // Removing it first drops its manifolds, whose child indices would otherwise go stale.
    void RebuildBody(BodySlot& b) {
        if (b.rigid->getBroadphaseHandle())
            world.removeRigidBody(b.rigid.get());
        // Built beside the old compound, which stays alive until the rigid body points at the new
        // one.
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
        b.children.clear();
        int group = 0, mask = 0;
        for (uint32_t slot : b.colliders) {
            ColliderSlot& c = Col(slot);
            // Cleared for every attached collider, so one that has become a trigger or been
            // disabled does not keep the index it had in the old compound.
            c.childIndex = -1;
            if (!c.enabled || c.desc.isTrigger || !c.shape)
                continue;
            // Must equal the position in both the compound and `children`: GatherContactPairs uses
            // Bullet's child index to look up the collider slot.
            c.childIndex = static_cast<int>(b.children.size());
            compound->addChildShape(ToBt(c.desc.pose), c.shape.get());
            b.children.push_back(slot);
            // The body is a single object to the broadphase, so its group and mask gather the
            // layers of its solid children. With no such child both stay 0 and the body pairs with
            // nothing.
            group |= GroupOf(c.desc.layer);
            mask |= MaskOf(c.desc.layer);
        }
        b.rigid->setCollisionShape(compound.get());
        b.compound = std::move(compound);
        // Has to come before the body is added, because Bullet looks at its static flag and
        // gravity setting at that moment.
        ApplyBodySettings(b);
        world.addRigidBody(b.rigid.get(), group, mask);
        // A kinematic body is kept awake so that Bullet goes on reading its pose from the motion
        // state, the one place SetBodyPose writes it.
        if (b.desc.type == BodyType::Kinematic)
            b.rigid->setActivationState(DISABLE_DEACTIVATION);
        else
            b.rigid->activate(true);
    }

    // Static solid colliders are plain collision objects; triggers never enter Bullet.
    void RebuildStatic(uint32_t slot) {
        ColliderSlot& c = Col(slot);
        // Taken out even if it goes straight back in: Bullet copies group and mask when an object
        // is added, so a changed layer has no effect until then.
        if (c.object && c.object->getBroadphaseHandle())
            world.removeCollisionObject(c.object.get());
        // DestroyCollider and AttachCollider both rely on this test: an erased or newly attached
        // collider loses its static object here.
        bool wanted = colliders.IsLive(slot) && c.enabled && !c.desc.isTrigger && !c.desc.body;
        if (!wanted) {
            c.object.reset();
            return;
        }
        if (!c.object) {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            c.object->setUserIndex(static_cast<int>(slot));
            c.object->setUserIndex2(kUserStaticCollider);
        }
        // Set every time, as SetColliderShape may have replaced the shape under an existing
        // object.
        c.object->setCollisionShape(c.shape.get());
        c.object->setWorldTransform(ToBt(c.desc.pose));
        world.addCollisionObject(c.object.get(), GroupOf(c.desc.layer), MaskOf(c.desc.layer));
    }

    // Puts the collider's Bullet side where its description says. A body is rebuilt only when its
    // compound gains or loses this collider: triggers on a body never enter Bullet.
    void RebuildCollider(uint32_t slot) {
        ColliderSlot& c = Col(slot);
        // Read before any rebuild resets it. A collider that was a child and no longer qualifies
        // still needs its body rebuilt, to get it out of the compound.
        bool wasChild = c.childIndex >= 0;
        // Shapes are made on first need, so a collider that has only been a trigger has none. Once
        // made, a shape is kept while the collider is a trigger or disabled.
        if (!c.desc.isTrigger && !c.shape)
            c.shape = MakeShape(c.desc.shape);
        RebuildStatic(slot);
        bool isChild = c.desc.body && c.enabled && !c.desc.isTrigger;
        if (c.desc.body && (wasChild || isChild))
            RebuildBody(B(c.desc.body));
    }

    // ---- pairs
    void EndPairsOf(uint32_t slot, std::vector<PhysicsEvent>* ended) {
        // Takes the collider's pairs out of both standing lists at once and reports the ends to
        // the caller, not through Events(). As the pairs are gone, the next step does not report
        // them a second time. With a null `ended` they vanish unreported. Erasing keeps the lists
        // sorted.
        uint64_t serial = Col(slot).serial;
        auto take = [&](std::vector<Pair>& pairs, PhysicsEventType type) {
            std::erase_if(pairs, [&](const Pair& p) {
                if (p.serialA != serial && p.serialB != serial)
                    return false;
                if (ended)
                    ended->push_back({type, p.a, p.b});
                return true;
            });
        };
        take(triggerPairs, PhysicsEventType::TriggerExit);
        take(contactPairs, PhysicsEventType::CollisionEnd);
    }

    void EndPairsOfBody(BodySlot& b, std::vector<PhysicsEvent>* ended) {
        for (uint32_t slot : b.colliders)
            EndPairsOf(slot, ended);
    }

    Pair MakePair(uint32_t x, uint32_t y) const {
        const ColliderSlot& a = Col(x);
        const ColliderSlot& b = Col(y);
        // Serials 7 and 3 give {3, 7} from either side, so the same two colliders make the same
        // key in every step.
        if (a.serial < b.serial)
            return {a.serial, b.serial, IdOf(x), IdOf(y)};
        return {b.serial, a.serial, IdOf(y), IdOf(x)};
    }

    // The cheap tests come first and the exact overlap last, as tree candidates are matched by box
    // alone.
    bool AcceptsTriggerPair(uint32_t x, uint32_t y) const {
        const ColliderSlot& a = Col(x);
        const ColliderSlot& b = Col(y);
        if (!a.desc.isTrigger && !b.desc.isTrigger)
            return false;
        // Colliders riding on the same body keep their places relative to each other and are not
        // reported.
        if (a.desc.body && a.desc.body == b.desc.body)
            return false;
        // One lookup is enough because SetLayersCollide writes both halves of the matrix.
        if (!(matrix[a.desc.layer] & LayerBit(b.desc.layer)))
            return false;
        return detail::Overlaps(a.solid, b.solid);
    }

    void GatherTriggerPairs();
    void GatherContactPairs();
    void Diff(const std::vector<Pair>& before, const std::vector<Pair>& after, PhysicsEventType enter,
              PhysicsEventType stay, PhysicsEventType exit, bool reportStay);

    template <class Fn>
    void VisitAabb(const btDbvt& tree, const detail::Aabb& box, Fn&& fn) const {
        using Callback = std::remove_reference_t<Fn>;
        struct Visitor : btDbvt::ICollide {
            // `Callback` has the reference stripped because a named lambda, as Overlap passes,
            // makes `Fn` a reference type, and a pointer to a reference cannot be formed.
            Callback* fn;
            void Process(const btDbvtNode* leaf) override {
                (*fn)(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(leaf->data)));
            }
        } visitor;
        visitor.fn = &fn;
        btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(box.min), ToBt(box.max));
        // Walks with the shared `stack` member, which saves an allocation per call. `fn` must
        // therefore not start another visit, and two visits on the same world must not run at
        // once, even though the method is const.
        tree.collideTVNoStackAlloc(tree.m_root, volume, stack, visitor);
    }

    bool PassesQuery(const ColliderSlot& c, LayerMask mask, QueryTriggers triggers) const {
        if (!(mask & LayerBit(c.desc.layer)))
            return false;
        return !c.desc.isTrigger || triggers == QueryTriggers::Collide;
    }

    std::vector<ColliderId> Overlap(const detail::WorldSolid& probe, LayerMask mask,
                                    QueryTriggers triggers) const;
    std::vector<RayHit> Ray(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                            QueryTriggers triggers, bool nearestOnly) const;

    // ---- state
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Built from the four members above it, so it has to stay declared after them.
    btDiscreteDynamicsWorld world;
    LayerFilter filter;

    SlotMap<ColliderSlot, ColliderId> colliders;
    SlotMap<BodySlot, BodyId> bodies;
    // Counts up and is not reused, unlike slots, so ordering by serial is ordering by creation.
    // That gives pairs and query results a stable order.
    uint64_t nextSerial = 1;
    LayerMask matrix[kLayerCount];

    btDbvt staticTree, movingTree;
    mutable btNodeStack stack;

    std::vector<Pair> triggerPairs, contactPairs; // sorted
    // Each Gather function fills this, Diff compares it with the standing list, and a swap makes
    // it the new standing list. The buffers pass back and forth instead of being allocated anew.
    std::vector<Pair> scratch;
    std::vector<PhysicsEvent> events;
    std::vector<PhysicsEvent> sortedEvents; // scratch of the grouping, kept between steps
};

// ======================================================================== world and layers

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Changes the gravity of sleeping bodies without waking them; they feel it once something else
// does.
void PhysicsWorld::SetGravity(Vec3 gravity) {
    _impl->world.setGravity(ToBt(gravity));
    // Bullet only tells awake bodies; a sleeping one would wake up under the old gravity.
    for (auto [id, b] : _impl->bodies)
        if (b.desc.useGravity)
            b.rigid->setGravity(ToBt(gravity));
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBt(_impl->world.getGravity());
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
        throw std::out_of_range("PhysicsWorld: layer out of range");
    // Both halves are written to keep the matrix symmetric, which AcceptsTriggerPair counts on.
    if (collide) {
        _impl->matrix[a] |= LayerBit(b);
        _impl->matrix[b] |= LayerBit(a);
    } else {
        _impl->matrix[a] &= ~LayerBit(b);
        _impl->matrix[b] &= ~LayerBit(a);
    }
    // Bullet caches filters on its proxies: put every solid back so the new matrix holds.
    for (auto [id, c] : _impl->colliders)
        if (!c.desc.body)
            _impl->RebuildStatic(id.index);
    // Drops the contacts Bullet holds and wakes the dynamic bodies. The standing pair lists are
    // left alone: a pair still touching at the next step is found again and gets neither an end
    // nor a new begin, while one now forbidden gets its end then.
    for (auto [id, body] : _impl->bodies)
        _impl->RebuildBody(body);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
        return false;
    return (_impl->matrix[a] & LayerBit(b)) != 0;
}

// ======================================================================== bodies

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Impl& m = *_impl;
    const BodyId id = m.bodies.Insert();
    Impl::BodySlot& b = m.bodies.AtIndex(id.index);
    // The slot may have served an earlier body, so its fields are set afresh here. RebuildBody,
    // through ApplyBodySettings, resets the damping marker as well.
    b.serial = m.nextSerial++;
    b.desc = desc;
    b.desc.pose.rotation = glm::normalize(desc.pose.rotation);
    b.colliders.clear();
    b.children.clear();
    // Made before the rigid body, whose constructor takes its starting transform from it.
    b.motion = std::make_unique<btDefaultMotionState>(ToBt(b.desc.pose));
    b.compound = std::make_unique<btCompoundShape>();
    // Mass 1 and the empty compound are placeholders that RebuildBody replaces with the described
    // values before the body enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, b.motion.get(), b.compound.get());
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserIndex(static_cast<int>(id.index));
    b.rigid->setUserIndex2(kUserBody);
    // Well below Bullet's default thresholds, so a slowly moving body is not put to sleep while it
    // still visibly moves.
    b.rigid->setSleepingThresholds(0.05f, 0.05f);
    m.RebuildBody(b);
    return id;
}

// The colliders outlive the body: they stay where they are and become static. Their pairs end now
// and are reported to the caller; those that still hold against other bodies begin again at the
// next step. A stale id does nothing.
void PhysicsWorld::DestroyBody(BodyId id, std::vector<PhysicsEvent>* ended) {
    Impl& m = *_impl;
    if (!m.Valid(id))
        return;
    Impl::BodySlot& b = m.B(id);
    m.EndPairsOfBody(b, ended);
    // Pose and collider list are copied because both are needed after the slot has been cleared
    // and erased.
    Pose pose = b.desc.pose;
    std::vector<uint32_t> orphans = b.colliders;
    // The world lets go first, then the rigid body is freed, and last the compound and motion
    // state it points at.
    m.world.removeRigidBody(b.rigid.get());
    b.rigid.reset();
    b.compound.reset();
    b.motion.reset();
    b.colliders.clear();
    b.children.clear();
    m.bodies.Erase(id);
    for (uint32_t slot : orphans) {
        Impl::ColliderSlot& c = m.Col(slot);
        // The local pose becomes a world pose before the link to the body is cut. A body at
        // (5,0,0) without rotation and a local position of (1,0,0) leave the collider at (6,0,0).
        c.desc.pose = Compose(pose, c.desc.pose);
        c.desc.body = {};
        c.childIndex = -1;
        // With the body link gone, this moves the leaf from the moving tree to the static one; the
        // next call gives a solid collider its own Bullet object.
        m.RefreshSolid(slot);
        m.RebuildStatic(slot);
    }
}

bool PhysicsWorld::IsValid(BodyId body) const {
    return _impl->Valid(body);
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    Impl::BodySlot& b = _impl->B(id);
    if (b.desc.type == type)
        return;
    b.desc.type = type;
    // Leftover momentum is dropped. From here on the body's velocity follows from the poses it is
    // given.
    if (type == BodyType::Kinematic) {
        b.rigid->setLinearVelocity(btVector3(0, 0, 0));
        b.rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    // A full rebuild, since the type decides which objects this one may pair with and Bullet
    // settles that when the body is added.
    _impl->RebuildBody(b);
}

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    return _impl->B(id).desc.type;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    Impl::BodySlot& b = _impl->B(id);
    // The description keeps the value as given, and Mass() returns it; the floor is applied just
    // to what Bullet receives.
    b.desc.mass = mass;
    _impl->ApplyBodySettings(b);
}

float PhysicsWorld::Mass(BodyId id) const {
    return _impl->B(id).desc.mass;
}

void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
    Impl::BodySlot& b = _impl->B(id);
    b.desc.linearDamping = std::max(0.0f, linear);
    b.desc.angularDamping = std::max(0.0f, angular);
    // Bullet's figure depends on the step length, which is not known here, so the conversion waits
    // for Step.
    b.dampedFor = -1;
}

float PhysicsWorld::LinearDamping(BodyId id) const {
    return _impl->B(id).desc.linearDamping;
}
float PhysicsWorld::AngularDamping(BodyId id) const {
    return _impl->B(id).desc.angularDamping;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    Impl::BodySlot& b = _impl->B(id);
    b.desc.useGravity = useGravity;
    _impl->ApplyBodySettings(b);
    // A sleeping body would otherwise hang where it is after gravity is switched on.
    b.rigid->activate(true);
}

bool PhysicsWorld::UsesGravity(BodyId id) const {
    return _impl->B(id).desc.useGravity;
}

void PhysicsWorld::SetConstraints(BodyId id, BodyConstraints constraints) {
    Impl::BodySlot& b = _impl->B(id);
    b.desc.constraints = constraints;
    _impl->ApplyBodySettings(b);
    // Clear motion on the newly frozen axes, as if the constraint had always held.
    SetLinearVelocity(id, FromBt(b.rigid->getLinearVelocity()));
    SetAngularVelocity(id, FromBt(b.rigid->getAngularVelocity()));
}

BodyConstraints PhysicsWorld::Constraints(BodyId id) const {
    return _impl->B(id).desc.constraints;
}

void PhysicsWorld::SetBodyPose(BodyId id, const Pose& pose) {
    Impl& m = *_impl;
    Impl::BodySlot& b = m.B(id);
    b.desc.pose = {pose.position, glm::normalize(pose.rotation)};
    btTransform t = ToBt(b.desc.pose);
    // For a kinematic body this is the whole move. Bullet reads the motion state in the next step
    // and derives the body's velocity from the distance to its previous pose; writing the
    // transforms directly would hide that distance and make the move look like no motion.
    b.motion->setWorldTransform(t);
    if (b.desc.type == BodyType::Dynamic) {
        b.rigid->setWorldTransform(t);
        // Bullet writes the motion state back from this transform, so leaving it at the old pose
        // would pull the body's reported place back.
        b.rigid->setInterpolationWorldTransform(t);
        b.rigid->activate(true);
        m.world.updateSingleAabb(b.rigid.get());
    }
    // Brings solids and tree leaves along now, so queries made before the next step see the new
    // place.
    for (uint32_t slot : b.colliders)
        m.RefreshSolid(slot);
}

Pose PhysicsWorld::BodyPose(BodyId id) const {
    return _impl->B(id).desc.pose;
}

Vec3 PhysicsWorld::LinearVelocity(BodyId id) const {
    const Impl::BodySlot& b = _impl->B(id);
    BodyConstraints k = b.desc.constraints;
    // Frozen axes read as exactly zero whatever Bullet holds for them.
    return Mask(FromBt(b.rigid->getLinearVelocity()), Any(k & BodyConstraints::FreezePositionX),
                Any(k & BodyConstraints::FreezePositionY), Any(k & BodyConstraints::FreezePositionZ));
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vec3 velocity) {
    Impl::BodySlot& b = _impl->B(id);
    // A kinematic body's velocity comes from its moves, so a value set here is ignored.
    if (b.desc.type == BodyType::Kinematic)
        return;
    BodyConstraints k = b.desc.constraints;
    velocity = Mask(velocity, Any(k & BodyConstraints::FreezePositionX),
                    Any(k & BodyConstraints::FreezePositionY), Any(k & BodyConstraints::FreezePositionZ));
    b.rigid->setLinearVelocity(ToBt(velocity));
    // Setting zero does not wake a sleeping body, so stopping a body that already rests costs
    // nothing.
    if (glm::dot(velocity, velocity) > 0)
        b.rigid->activate(true);
}

Vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    const Impl::BodySlot& b = _impl->B(id);
    BodyConstraints k = b.desc.constraints;
    return Mask(FromBt(b.rigid->getAngularVelocity()), Any(k & BodyConstraints::FreezeRotationX),
                Any(k & BodyConstraints::FreezeRotationY), Any(k & BodyConstraints::FreezeRotationZ));
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 velocity) {
    Impl::BodySlot& b = _impl->B(id);
    if (b.desc.type == BodyType::Kinematic)
        return;
    BodyConstraints k = b.desc.constraints;
    velocity = Mask(velocity, Any(k & BodyConstraints::FreezeRotationX),
                    Any(k & BodyConstraints::FreezeRotationY), Any(k & BodyConstraints::FreezeRotationZ));
    b.rigid->setAngularVelocity(ToBt(velocity));
    if (glm::dot(velocity, velocity) > 0)
        b.rigid->activate(true);
}

void PhysicsWorld::AddForce(BodyId id, Vec3 force, ForceMode mode) {
    Impl::BodySlot& b = _impl->B(id);
    if (b.desc.type == BodyType::Kinematic)
        return;
    btRigidBody& r = *b.rigid;
    // The same floor as in ApplyBodySettings, so that the mass multiplied in here cancels the one
    // Bullet divides by. At mass 4, a velocity change of 3 becomes an impulse of 12, and 12 / 4 is
    // 3 again.
    float mass = std::max(b.desc.mass, 1e-4f);
    switch (mode) {
    // Forces gather until the next simulated step and Bullet clears them after it, so a lasting
    // push has to be applied for each step. Impulses change the velocity at once.
    case ForceMode::Force:
        r.applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        r.applyCentralForce(ToBt(force * mass));
        break;
    case ForceMode::Impulse:
        r.applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        r.applyCentralImpulse(ToBt(force * mass));
        break;
    }
    r.activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, Vec3 torque, ForceMode mode) {
    Impl::BodySlot& b = _impl->B(id);
    if (b.desc.type == BodyType::Kinematic)
        return;
    btRigidBody& r = *b.rigid;
    btVector3 t = ToBt(torque);
    // Bullet stores the inverse, so inverting it gives the world-space inertia. Multiplying by
    // that cancels Bullet's own division, as mass does in AddForce, and the result no longer
    // depends on shape or mass. Frozen axes are left to the angular factor inside the calls below.
    btMatrix3x3 inertia = r.getInvInertiaTensorWorld().inverse();
    switch (mode) {
    case ForceMode::Force:
        r.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        r.applyTorque(inertia * t);
        break;
    case ForceMode::Impulse:
        r.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        r.applyTorqueImpulse(inertia * t);
        break;
    }
    r.activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    return !_impl->B(id).rigid->isActive();
}

void PhysicsWorld::WakeUp(BodyId id) {
    _impl->B(id).rigid->activate(true);
}

// ======================================================================== colliders

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    Impl& m = *_impl;
    // Both checks come before Insert, so a throw leaves no half-made collider behind.
    if (desc.layer < 0 || desc.layer >= kLayerCount)
        throw std::out_of_range("PhysicsWorld: layer out of range");
    if (desc.body && !m.Valid(desc.body))
        BadId("body id");
    const ColliderId id = m.colliders.Insert();
    const uint32_t slot = id.index;
    Impl::ColliderSlot& c = m.colliders.AtIndex(slot);
    c.enabled = true;
    c.user = nullptr;
    c.serial = m.nextSerial++;
    c.desc = desc;
    c.desc.pose.rotation = glm::normalize(desc.pose.rotation);
    c.childIndex = -1;
    // The body has to list the collider before RebuildCollider runs, because RebuildBody builds
    // the compound from that list.
    if (desc.body)
        m.B(desc.body).colliders.push_back(slot);
    m.RefreshSolid(slot);
    m.RebuildCollider(slot);
    return id;
}

void PhysicsWorld::DestroyCollider(ColliderId id, std::vector<PhysicsEvent>* ended) {
    Impl& m = *_impl;
    if (!m.Valid(id))
        return;
    Impl::ColliderSlot& c = m.C(id);
    m.EndPairsOf(id.index, ended);
    // Erasing ends the slot's liveness, and that is what makes the next two calls drop the leaf
    // and the static object instead of refreshing them. The pairs were ended before this, while
    // the id still held.
    m.colliders.Erase(id);
    m.RefreshNode(id.index);
    m.RebuildStatic(id.index);
    if (c.desc.body) {
        Impl::BodySlot& b = m.B(c.desc.body);
        // Off the list first, so the rebuilt compound no longer contains its shape. A trigger or
        // disabled collider has no child and spares the rebuild.
        std::erase(b.colliders, id.index);
        if (c.childIndex >= 0)
            m.RebuildBody(b);
    }
    // Freed last, when neither the static object nor the compound points at it any more.
    c.shape.reset();
    c.user = nullptr;
}

bool PhysicsWorld::IsValid(ColliderId collider) const {
    return _impl->Valid(collider);
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled, std::vector<PhysicsEvent>* ended) {
    Impl& m = *_impl;
    Impl::ColliderSlot& c = m.C(id);
    if (c.enabled == enabled)
        return;
    // Disabling ends the pairs immediately and reports them to the caller. Enabling reports
    // nothing here; overlaps and contacts begin at the next step.
    if (!enabled)
        m.EndPairsOf(id.index, ended);
    c.enabled = enabled;
    m.RefreshSolid(id.index);
    m.RebuildCollider(id.index);
}

bool PhysicsWorld::ColliderEnabled(ColliderId id) const {
    return _impl->C(id).enabled;
}

void PhysicsWorld::SetColliderShape(ColliderId id, const Shape& shape) {
    Impl& m = *_impl;
    Impl::ColliderSlot& c = m.C(id);
    if (SameShape(c.desc.shape, shape))
        return;
    c.desc.shape = shape;
    m.RefreshSolid(id.index);
    // Bullet may hold the old shape until the rebuild has swapped it out.
    std::unique_ptr<btCollisionShape> old = std::move(c.shape);
    // The shape was moved out above, so a solid collider gets a new one built here, while a
    // trigger waits until it turns solid. The old one is freed on return.
    m.RebuildCollider(id.index);
}

void PhysicsWorld::SetColliderPose(ColliderId id, const Pose& pose) {
    Impl& m = *_impl;
    Impl::ColliderSlot& c = m.C(id);
    Pose normalized{pose.position, glm::normalize(pose.rotation)};
    // Makes repeated calls with an unchanged pose cheap: no tree update and no Bullet work.
    if (SamePose(c.desc.pose, normalized))
        return;
    c.desc.pose = normalized;
    m.RefreshSolid(id.index);
    // A static solid moves its own object and a solid child moves inside the compound, keeping its
    // child index, so neither needs a rebuild. A trigger or disabled collider has no Bullet side
    // and is done after RefreshSolid.
    if (c.object) {
        c.object->setWorldTransform(ToBt(normalized));
        m.world.updateSingleAabb(c.object.get());
    } else if (c.desc.body && c.childIndex >= 0) {
        Impl::BodySlot& b = m.B(c.desc.body);
        b.compound->updateChildTransform(c.childIndex, ToBt(normalized), true);
        m.world.updateSingleAabb(b.rigid.get());
    }
}

void PhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger) {
    Impl& m = *_impl;
    Impl::ColliderSlot& c = m.C(id);
    if (c.desc.isTrigger == isTrigger)
        return;
    // Its pairs change kind; the next step's comparison ends the old ones and begins the new.
    c.desc.isTrigger = isTrigger;
    m.RebuildCollider(id.index);
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
    Impl& m = *_impl;
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("PhysicsWorld: layer out of range");
    Impl::ColliderSlot& c = m.C(id);
    if (c.desc.layer == layer)
        return;
    c.desc.layer = layer;
    // The trees do not store layers, so just the Bullet side has to be put back with new filters.
    // Trigger pairs look the layer up afresh at the next step.
    m.RebuildCollider(id.index);
}

void PhysicsWorld::AttachCollider(ColliderId id, BodyId body, const Pose& pose) {
    Impl& m = *_impl;
    Impl::ColliderSlot& c = m.C(id);
    if (body && !m.Valid(body))
        BadId("body id");
    // No change of body means no change of compound, so a pose update is enough. This also covers
    // a static collider that stays static.
    if (c.desc.body == body) {
        SetColliderPose(id, pose);
        return;
    }
    if (c.desc.body) {
        Impl::BodySlot& old = m.B(c.desc.body);
        std::erase(old.colliders, id.index);
        c.desc.body = {};
        // Remembered before the reset. The old body no longer lists this collider, so its rebuild
        // would not clear the index for us.
        bool wasChild = c.childIndex >= 0;
        c.childIndex = -1;
        if (wasChild)
            m.RebuildBody(old);
    }
    c.desc.body = body;
    // Relative to the new body, or a world pose when `body` is null.
    c.desc.pose = {pose.position, glm::normalize(pose.rotation)};
    if (body)
        m.B(body).colliders.push_back(id.index);
    // Also moves the leaf to the other tree when the collider goes from static to attached or
    // back. Standing pairs are not ended here; the next step compares them with what it finds.
    m.RefreshSolid(id.index);
    m.RebuildCollider(id.index);
}

const ColliderDesc& PhysicsWorld::Collider(ColliderId id) const {
    return _impl->C(id).desc;
}
Pose PhysicsWorld::ColliderWorldPose(ColliderId id) const {
    // The pose as of the last refresh: the end of the last step or a later change through a
    // setter.
    return _impl->C(id).world;
}
void PhysicsWorld::SetUserData(ColliderId id, void* data) {
    _impl->C(id).user = data;
}
void* PhysicsWorld::UserData(ColliderId id) const {
    return _impl->C(id).user;
}

// ======================================================================== step

void PhysicsWorld::Step(float dt) {
    Impl& m = *_impl;
    m.events.clear();
    // Without positive time nothing is simulated, but poses, pairs and events below are still
    // brought up to date.
    if (dt > 0) {
        for (auto [id, b] : m.bodies) {
            // The conversion needs a power function for each figure, so it is repeated only when
            // the step length or the body's settings change.
            if (b.dampedFor == dt)
                continue;
            b.rigid->setDamping(BulletDamping(b.desc.linearDamping, dt),
                                BulletDamping(b.desc.angularDamping, dt));
            b.dampedFor = dt;
        }
        // Zero substeps tells Bullet to take one step of exactly dt, with no time carried over and
        // no interpolation. The fixed step is the caller's business.
        m.world.stepSimulation(dt, 0, dt);
    }
    for (auto [id, b] : m.bodies) {
        // Dynamic bodies take their pose from the simulation; kinematic ones keep the pose they
        // were given. The colliders have to be refreshed before the trigger pass, which reads
        // their bounds and solids.
        if (b.desc.type == BodyType::Dynamic)
            b.desc.pose = FromBt(b.rigid->getWorldTransform());
        for (uint32_t slot : b.colliders)
            m.RefreshSolid(slot);
    }
    m.GatherTriggerPairs();
    m.Diff(m.triggerPairs, m.scratch, PhysicsEventType::TriggerEnter, PhysicsEventType::TriggerStay,
           PhysicsEventType::TriggerExit, true);
    m.triggerPairs.swap(m.scratch);
    m.GatherContactPairs();
    // The stay argument is a filler, as the last argument turns stay events off for contacts.
    m.Diff(m.contactPairs, m.scratch, PhysicsEventType::CollisionBegin, PhysicsEventType::CollisionBegin,
           PhysicsEventType::CollisionEnd, false);
    m.contactPairs.swap(m.scratch);
    // Group by kind; each group is already in pair order. A counting pass, stable and without the
    // heap buffer std::stable_sort takes on every call.
    constexpr int kKinds = static_cast<int>(PhysicsEventType::CollisionEnd) + 1;
    // Counts are stored one place to the right, so that the running sum below turns them into each
    // kind's first index. Counts of 2, 0 and 3 give starts of 0, 2 and 2, with 5 after them.
    size_t start[kKinds + 1] = {};
    for (const PhysicsEvent& e : m.events)
        ++start[static_cast<int>(e.type) + 1];
    for (int k = 0; k < kKinds; ++k)
        start[k + 1] += start[k];
    m.sortedEvents.resize(m.events.size());
    // Each write moves its kind's start forward by one, which keeps events of a kind in the order
    // they came.
    for (const PhysicsEvent& e : m.events)
        m.sortedEvents[start[static_cast<int>(e.type)]++] = e;
    m.events.swap(m.sortedEvents);
}

// Only colliders on bodies can start or end a trigger pair, so only they are asked about.
void PhysicsWorld::Impl::GatherTriggerPairs() {
    scratch.clear();
    for (auto [id, b] : bodies) {
        for (uint32_t mover : b.colliders) {
            const ColliderSlot& c = Col(mover);
            if (!c.enabled)
                continue;
            VisitAabb(staticTree, c.bounds, [&](uint32_t other) {
                if (AcceptsTriggerPair(mover, other))
                    scratch.push_back(MakePair(mover, other));
            });
            VisitAabb(movingTree, c.bounds, [&](uint32_t other) {
                // Each pair of movers once: from the older side.
                if (Col(other).serial > c.serial && AcceptsTriggerPair(mover, other))
                    scratch.push_back(MakePair(mover, other));
            });
        }
    }
    // Diff needs sorted input, and the trees return candidates in an order that depends on their
    // layout.
    std::sort(scratch.begin(), scratch.end());
    scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
}

void PhysicsWorld::Impl::GatherContactPairs() {
    scratch.clear();
    // Returns a collider slot, or -1 for none. The 64-bit type leaves room for -1 beside the whole
    // range of 32-bit slots.
    auto colliderOf = [&](const btCollisionObject* object, int childIndex) -> int64_t {
        int user = object->getUserIndex();
        if (user < 0)
            return -1;
        if (object->getUserIndex2() == kUserStaticCollider)
            return user;
        const BodySlot& b = bodies.AtIndex(static_cast<uint32_t>(user));
        if (childIndex < 0 || childIndex >= static_cast<int>(b.children.size()))
            return -1;
        // A body's contact names a compound child, which `children` translates to the collider
        // slot; that is why the two must be rebuilt together.
        return b.children[static_cast<size_t>(childIndex)];
    };
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Distance is negative when shapes penetrate: -0.1 and 0.005 count as touching, 0.02
            // does not.
            if (point.getDistance() > kContactSlop)
                continue;
            int64_t a = colliderOf(manifold->getBody0(), point.m_index0);
            int64_t b = colliderOf(manifold->getBody1(), point.m_index1);
            if (a < 0 || b < 0 || a == b)
                continue;
            scratch.push_back(MakePair(static_cast<uint32_t>(a), static_cast<uint32_t>(b)));
        }
    }
    std::sort(scratch.begin(), scratch.end());
    // One manifold can hold several points for the same two colliders, and they collapse here into
    // one pair.
    scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
}

void PhysicsWorld::Impl::Diff(const std::vector<Pair>& before, const std::vector<Pair>& after,
                              PhysicsEventType enter, PhysicsEventType stay, PhysicsEventType exit,
                              bool reportStay) {
    // Walks two sorted lists side by side. Before {1-2, 3-4} and after {1-2, 3-5} give stay for
    // 1-2, exit for 3-4 and enter for 3-5. Unsorted or duplicate entries would produce false exits
    // and enters.
    size_t i = 0, j = 0;
    while (i < before.size() || j < after.size()) {
        // The end-of-list tests come first so that neither list is read past its last element.
        if (j == after.size() || (i < before.size() && before[i] < after[j])) {
            events.push_back({exit, before[i].a, before[i].b});
            ++i;
        } else if (i == before.size() || after[j] < before[i]) {
            events.push_back({enter, after[j].a, after[j].b});
            ++j;
        } else {
            if (reportStay)
                events.push_back({stay, after[j].a, after[j].b});
            ++i;
            ++j;
        }
    }
}

const std::vector<PhysicsEvent>& PhysicsWorld::Events() const {
    // Holds the events of the latest step; the next one replaces them, so a caller that needs them
    // longer has to copy.
    return _impl->events;
}

// ======================================================================== queries

std::vector<ColliderId> PhysicsWorld::Impl::Overlap(const detail::WorldSolid& probe, LayerMask mask,
                                                    QueryTriggers triggers) const {
    // The serial is kept beside the id to sort by creation order, so the result does not depend on
    // how the trees happen to be shaped. A collider has one leaf in one tree and so cannot appear
    // twice.
    std::vector<std::pair<uint64_t, ColliderId>> found;
    detail::Aabb box = detail::BoundsOf(probe);
    auto visit = [&](uint32_t slot) {
        const ColliderSlot& c = Col(slot);
        if (PassesQuery(c, mask, triggers) && detail::Overlaps(probe, c.solid))
            found.emplace_back(c.serial, IdOf(slot));
    };
    VisitAabb(staticTree, box, visit);
    VisitAabb(movingTree, box, visit);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ColliderId> ids;
    ids.reserve(found.size());
    for (const auto& f : found)
        ids.push_back(f.second);
    return ids;
}

std::vector<RayHit> PhysicsWorld::Impl::Ray(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                            QueryTriggers triggers, bool nearestOnly) const {
    std::vector<RayHit> hits;
    float length = glm::length(direction);
    // Written as negated comparisons so that NaN ends here too, along with a zero direction and a
    // zero or negative distance.
    if (!(length > 1e-12f) || !(maxDistance > 0))
        return hits;
    direction /= length;
    // Keeps the end point finite when the caller passes infinity as the distance.
    maxDistance = std::min(maxDistance, 1e7f);
    struct Visitor : btDbvt::ICollide {
        const Impl* impl;
        Vec3 origin, direction;
        float maxDistance;
        LayerMask mask;
        QueryTriggers triggers;
        bool nearestOnly;
        std::vector<RayHit>* hits;
        void Process(const btDbvtNode* leaf) override {
            auto slot = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(leaf->data));
            const ColliderSlot& c = impl->Col(slot);
            if (!impl->PassesQuery(c, mask, triggers))
                return;
            auto contact = detail::Raycast(c.solid, origin, direction, maxDistance);
            if (!contact)
                return;
            RayHit hit{impl->IdOf(slot), origin + direction * contact->distance, contact->normal,
                       contact->distance};
            if (nearestOnly) {
                if (hits->empty())
                    hits->push_back(hit);
                else if (hit.distance < hits->front().distance)
                    hits->front() = hit;
                // Shortens the range for the exact tests that follow, so farther colliders drop
                // out early. The same visitor serves both trees, so a static hit also limits the
                // search among the movers.
                maxDistance = hits->front().distance;
            } else {
                hits->push_back(hit);
            }
        }
    } visitor;
    visitor.impl = this;
    visitor.origin = origin;
    visitor.direction = direction;
    visitor.maxDistance = maxDistance;
    visitor.mask = mask;
    visitor.triggers = triggers;
    visitor.nearestOnly = nearestOnly;
    visitor.hits = &hits;
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    btDbvt::rayTest(staticTree.m_root, from, to, visitor);
    btDbvt::rayTest(movingTree.m_root, from, to, visitor);
    // Equal distances fall back to creation order, which keeps the list the same from run to run
    // of the same scene.
    std::sort(hits.begin(), hits.end(), [&](const RayHit& a, const RayHit& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return Col(a.collider.index).serial < Col(b.collider.index).serial;
    });
    return hits;
}

std::optional<RayHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) const {
    auto hits = _impl->Ray(origin, direction, maxDistance, mask, triggers, true);
    if (hits.empty())
        return std::nullopt;
    return hits.front();
}

std::vector<RayHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                             QueryTriggers triggers) const {
    return _impl->Ray(origin, direction, maxDistance, mask, triggers, false);
}

std::vector<ColliderId> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask,
                                                 QueryTriggers triggers) const {
    detail::WorldSolid probe;
    probe.kind = detail::SolidKind::Box;
    probe.center = center;
    // Normalized first, since a quaternion of another length would not give a pure rotation
    // matrix.
    probe.axes = glm::mat3_cast(glm::normalize(rotation));
    probe.halfExtents = glm::abs(halfExtents);
    return _impl->Overlap(probe, mask, triggers);
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                    QueryTriggers triggers) const {
    detail::WorldSolid probe;
    probe.kind = detail::SolidKind::Sphere;
    probe.center = center;
    probe.radius = std::fabs(radius);
    return _impl->Overlap(probe, mask, triggers);
}

// ======================================================================== counts

size_t PhysicsWorld::BodyCount() const {
    return _impl->bodies.Size();
}
size_t PhysicsWorld::ColliderCount() const {
    return _impl->colliders.Size();
}
size_t PhysicsWorld::TriggerPairCount() const {
    // Pairs standing after the last step, less those ended since by destroying or disabling
    // colliders.
    return _impl->triggerPairs.size();
}
size_t PhysicsWorld::ContactPairCount() const {
    return _impl->contactPairs.size();
}

} // namespace engine
