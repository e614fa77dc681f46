// PhysicsSystem, in sections:
//   registry and lifetime
//   bodies and colliders joining and leaving
//   the fixed step: transforms in, simulation, transforms out
//   notifications
//   queries and layer names

#include "engine/physics/PhysicsSystem.h"

#include "engine/base/Cancellation.h"
#include "engine/base/Log.h"
#include "engine/base/Scratch.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/RigidBody.h"

#include <stdexcept>
#include <unordered_map>

namespace engine {

// ======================================================================== registry and lifetime

namespace {

// Maps each SceneManager's address to its one system, so components can find the system without
// holding a reference to it. The map is built on first use, so it does not depend on the order in
// which globals are initialised.
std::unordered_map<const SceneManager*, PhysicsSystem*>& Registry() {
    static std::unordered_map<const SceneManager*, PhysicsSystem*> systems; // main thread only
    return systems;
}

// Listeners on an object that is going away, or already gone from the hierarchy, hear nothing.
bool Receiving(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (o->IsDestroying())
            return false;
    return object.ActiveInHierarchy();
}

const char* HookName(PhysicsEventType type) {
    switch (type) {
    case PhysicsEventType::TriggerEnter:
        return "OnTriggerEnter";
    case PhysicsEventType::TriggerStay:
        return "OnTriggerStay";
    case PhysicsEventType::TriggerExit:
        return "OnTriggerExit";
    case PhysicsEventType::CollisionBegin:
        return "OnCollisionBegin";
    case PhysicsEventType::CollisionEnd:
        return "OnCollisionEnd";
    }
    // Reached only by a value outside the enumerators above; the name is used in error logs.
    return "?";
}

bool IsEnding(PhysicsEventType type) {
    return type == PhysicsEventType::TriggerExit || type == PhysicsEventType::CollisionEnd;
}

// Expects an ending type: anything other than TriggerExit is taken as a collision. RemoveCollider
// uses it to find the waiting enter that an exit would answer.
PhysicsEventType BeginningOf(PhysicsEventType ending) {
    return ending == PhysicsEventType::TriggerExit ? PhysicsEventType::TriggerEnter
                                                   : PhysicsEventType::CollisionBegin;
}

// Expresses a world pose in the parent's frame. With the parent at (10, 0, 0) turned 90 degrees
// about Y, a world position of (10, 0, -2) becomes (2, 0, 0). Scale plays no part, so offsets stay
// in world units; normalising keeps rounding error out of the rotation.
Pose Relative(const Pose& parent, const Pose& world) {
    Quat inverse = glm::inverse(parent.rotation);
    return {inverse * (world.position - parent.position), glm::normalize(inverse * world.rotation)};
}

Pose PoseOf(const Transform& t) {
    return {t.Position(), t.Rotation()};
}

} // namespace

// Removes in constant time by moving the last entry into the gap, so order is not kept. The caller
// must then correct the moved entry's _slot: removing slot 0 from {A, B, C} leaves {C, B}, and C's
// slot must become 0. The list must not be empty.
template <class T>
void PhysicsSystem::SwapRemove(std::vector<T>& list, size_t slot) {
    list[slot] = list.back();
    list.pop_back();
}

// One batch of notifications. Items before next have been taken for dispatch and the rest are
// waiting, which lets RemoveCollider cancel a waiting one while the batch is being sent.
struct PhysicsSystem::Delivery {
    struct Item {
        PhysicsEventType type;
        // The ids are those of the event. Comparing them with a collider's current _id shows
        // whether it has left the world since, while the handles show whether it still exists.
        ColliderId a, b;
        Handle<Collider> colliderA, colliderB;
        bool cancelled = false;
    };
    std::vector<Item> items;
    size_t next = 0;
};

PhysicsSystem::PhysicsSystem(SceneManager& scenes, int order) : _scenes(scenes), _loop(scenes.Loop()) {
    // Checked before anything is registered, so the throw leaves the existing system's entry and
    // handler untouched.
    if (Registry().count(&scenes))
        throw std::logic_error("PhysicsSystem: this SceneManager already has one");
    Registry()[&scenes] = this;
    _handler =
        scenes.Loop().AddHandler(Phase::FixedStep, order, [this] { Step(_loop.GetTime().fixedDeltaTime); });
    // Picks up components that were enabled before this system existed. Bodies go first in each
    // scene, so that a collider finds its body as it is added instead of joining as static and
    // being moved afterwards.
    for (size_t i = 0; i < scenes.SceneCount(); ++i) {
        Scene& scene = scenes.SceneAt(i);
        for (RigidBody* body : scene.FindComponents<RigidBody>())
            if (body->IsActiveAndEnabled())
                AddBody(*body);
        for (Collider* collider : scene.FindComponents<Collider>())
            if (collider->IsActiveAndEnabled())
                AddCollider(*collider);
    }
}

// Clears the back pointers in the components, which may outlive the system. Their setters then
// skip the world and their OnDisable does nothing.
PhysicsSystem::~PhysicsSystem() {
    // Uses the stored loop reference, not the manager, so the loop must outlive this system.
    _loop.RemoveHandler(_handler);
    for (RigidBody* body : _bodies) {
        body->_system = nullptr;
        body->_id = {};
    }
    auto forget = [](Collider& c) {
        c._system = nullptr;
        c._id = {};
        c._body = nullptr;
    };
    for (Watch& watch : _moving)
        forget(*watch.collider);
    for (Collider* c : _resting)
        forget(*c);
    Registry().erase(&_scenes); // by address only: the manager may already be gone
}

PhysicsSystem* PhysicsSystem::For(const SceneManager& scenes) {
    auto it = Registry().find(&scenes);
    return it == Registry().end() ? nullptr : it->second;
}

// ======================================================================== joining and leaving

void PhysicsSystem::AddBody(RigidBody& body) {
    // Makes a repeated add harmless, and leaves a body that already belongs to a system where it
    // is.
    if (body._system)
        return;
    Transform& t = body.GetTransform();
    // Works on a copy, so the pose goes to the world without being stored among the component's
    // settings.
    BodyDesc desc = body._desc;
    desc.pose = PoseOf(t);
    body._id = _world.CreateBody(desc);
    body._system = this;
    // The body was created at this pose, so the next ReadTransforms need not send it again.
    body._seenVersion = t.HierarchyVersion();
    body._slot = _bodies.size();
    _bodies.push_back(&body);
    // Colliders already in the world below this body ride on it from now on.
    ScratchList<Collider*> colliders(_spareColliders);
    // BodyFor below picks out the colliders for which this is the nearest body; those under a
    // nearer one keep it.
    body.Object().GetComponentsInChildren(*colliders);
    for (Collider* c : *colliders)
        if (c->_system == this && BodyFor(*c) == &body)
            PlaceCollider(*c, false);
}

void PhysicsSystem::RemoveBody(RigidBody& body) {
    if (body._system != this)
        return;
    SwapRemove(_bodies, body._slot);
    // Skipped when the removed body was last in the list, as no other entry moved.
    if (body._slot < _bodies.size())
        _bodies[body._slot]->_slot = body._slot;
    BodyId id = body._id;
    // Cleared before the colliders are placed again, because BodyFor passes over a body with no
    // system and so finds the next one up.
    body._id = {};
    body._system = nullptr;
    // Its colliders move to the next body up, or stay where they are as static colliders; pairs that
    // no longer hold end at the next step, when both sides are still there to hear it.
    ScratchList<Collider*> colliders(_spareColliders);
    body.Object().GetComponentsInChildren(*colliders, true);
    for (Collider* c : *colliders)
        if (c->_system == this && c->_body == &body)
            PlaceCollider(*c, false);
    // Destroyed last, after the colliders found above have been attached elsewhere.
    _world.DestroyBody(id);
}

// Walks from the collider's own object towards the root, so the nearest body wins, and on one
// object the first in component order. Bodies that have not joined this system, such as disabled
// ones, are passed over. Null means the collider is static in the world.
RigidBody* PhysicsSystem::BodyFor(const Collider& collider) const {
    for (const SceneObject* o = &collider.Object(); o; o = o->Parent())
        for (size_t i = 0; i < o->ComponentCount(); ++i)
            if (auto* body = dynamic_cast<RigidBody*>(&o->ComponentAt(i)))
                if (body->_system == this && body->_id)
                    return body;
    return nullptr;
}

Pose PhysicsSystem::ColliderWorldPose(const Collider& collider) const {
    const Transform& t = collider.GetTransform();
    // TransformPoint applies scale and rotation to the centre offset, so a scaled object carries
    // its shape's centre along with it.
    return {t.TransformPoint(collider._center), t.Rotation()};
}

void PhysicsSystem::AddCollider(Collider& collider) {
    if (collider._system)
        return;
    const Transform& t = collider.GetTransform();
    RigidBody* body = BodyFor(collider);
    Pose world = ColliderWorldPose(collider);
    ColliderDesc desc;
    desc.shape = collider.WorldShape(t.LossyScale());
    // A collider on a body is placed relative to it and moves with it; one without a body is
    // placed in world space.
    desc.pose = body ? Relative(PoseOf(body->GetTransform()), world) : world;
    desc.body = body ? body->_id : BodyId{};
    desc.isTrigger = collider._isTrigger;
    desc.layer = collider._layer;
    collider._id = _world.CreateCollider(desc);
    // The way back from an id to its component: events and queries give ids, and Deliver, Raycast
    // and the overlap queries look up this pointer.
    _world.SetUserData(collider._id, &collider);
    collider._system = this;
    collider._body = body;
    // The shape was just built from the current values, so an earlier change needs no rebuild.
    collider._dirty = false;
    Enlist(collider);
}

// Puts the collider in the list that matches its static flag. _resting records which list that
// was, because _isStatic can change at once while the move between lists waits for the next step.
void PhysicsSystem::Enlist(Collider& collider) {
    const Transform& t = collider.GetTransform();
    collider._resting = collider._isStatic;
    // The list's size before the push is the index the new entry will get.
    collider._slot = collider._resting ? _resting.size() : _moving.size();
    if (collider._resting)
        _resting.push_back(&collider);
    else
        _moving.push_back({&collider, &t, t.HierarchyVersion()});
}

// Chooses the list by _resting, not by _isStatic, which may already have changed. The entry that
// fills the gap gets its new slot; when the removed entry was last, nothing moved.
void PhysicsSystem::Unlist(Collider& collider) {
    size_t slot = collider._slot;
    if (collider._resting) {
        SwapRemove(_resting, slot);
        if (slot < _resting.size())
            _resting[slot]->_slot = slot;
    } else {
        SwapRemove(_moving, slot);
        if (slot < _moving.size())
            _moving[slot].collider->_slot = slot;
    }
}

// Run from ReadTransforms for changed colliders. It does nothing when the flag was switched and
// switched back before the step.
void PhysicsSystem::Relist(Collider& collider) {
    if (collider._resting == collider._isStatic)
        return;
    Unlist(collider);
    Enlist(collider);
}

void PhysicsSystem::MarkChanged(Collider& collider) {
    // A weak handle, because the collider may be destroyed before the next step. A second entry
    // for the same collider is harmless: the first one settles it and the next finds nothing to
    // do.
    _changed.push_back(WeakRef(&collider));
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
    if (collider._system != this)
        return;
    // The collider is unlisted and its fields are cleared before any listener runs, so a listener
    // that removes it again gets nowhere. The id and body are kept in locals for the exit
    // notifications below.
    Unlist(collider);
    ColliderId id = collider._id;
    RigidBody* body = collider._body;
    collider._id = {};
    collider._body = nullptr;
    collider._system = nullptr;
    ScratchList<PhysicsEvent> ended(_spareEnded);
    // Collects the pairs this removal ends, so their exits can be sent now instead of after the
    // next step.
    _world.DestroyCollider(id, &*ended);
    if (ended->empty())
        return;
    // Tell both sides now, while the leaving collider still exists.
    std::unique_ptr<Delivery> borrowed = BorrowDelivery();
    std::vector<Delivery::Item>& items = borrowed->items;
    for (const PhysicsEvent& e : *ended) {
        if (_delivering) {
            // Its enter is still waiting in this step's batch: neither will be told.
            bool cancelled = false;
            for (size_t i = _delivering->next; i < _delivering->items.size(); ++i) {
                Delivery::Item& pending = _delivering->items[i];
                // Example: a listener disables A while A's TriggerEnter with B is still waiting.
                // The enter is marked cancelled and the exit is dropped, so neither side hears
                // half of a pair.
                if (pending.type == BeginningOf(e.type) && pending.a == e.a && pending.b == e.b &&
                    !pending.cancelled) {
                    pending.cancelled = true;
                    cancelled = true;
                }
            }
            if (cancelled)
                continue;
        }
        // The leaving collider has already been destroyed in the world, so it is taken from the
        // reference instead of looked up by id.
        auto side = [&](ColliderId cid) -> Collider* {
            return cid == id ? &collider : static_cast<Collider*>(_world.UserData(cid));
        };
        Collider* a = side(e.a);
        Collider* b = side(e.b);
        if (!a || !b)
            continue;
        items.push_back({e.type, e.a, e.b, WeakRef(a), WeakRef(b)});
    }
    for (const Delivery::Item& item : items) {
        // Resolved again for each item, since a listener called for an earlier one may have
        // destroyed either side.
        Collider* a = item.colliderA.Get();
        Collider* b = item.colliderB.Get();
        if (!a || !b)
            continue;
        // The leaving collider's _body is already null, so the saved body is passed; otherwise
        // listeners on that body's object would miss the exit.
        Dispatch(item.type, *a, a == &collider ? body : a->_body, *b);
        Dispatch(item.type, *b, b == &collider ? body : b->_body, *a);
    }
    ReturnDelivery(std::move(borrowed));
}

// Brings a collider that is already in the world in line with its transform and its nearest body.
// It must be in one of the lists, as _slot is used to record the version seen.
void PhysicsSystem::PlaceCollider(Collider& collider, bool forceShape) {
    const Transform& t = collider.GetTransform();
    RigidBody* body = BodyFor(collider);
    Pose world = ColliderWorldPose(collider);
    Pose pose = body ? Relative(PoseOf(body->GetTransform()), world) : world;
    // A change of body needs an attach together with the pose in the new frame; with the same
    // body, setting the pose is enough.
    if (body != collider._body) {
        _world.AttachCollider(collider._id, body ? body->_id : BodyId{}, pose);
        collider._body = body;
    } else {
        _world.SetColliderPose(collider._id, pose);
    }
    if (collider._dirty || forceShape) {
        _world.SetColliderShape(collider._id, collider.WorldShape(t.LossyScale()));
        collider._dirty = false;
    }
    // Resting colliders have no Watch entry, since the step does not look for their moves.
    if (!collider._resting)
        _moving[collider._slot].seen = t.HierarchyVersion();
}

// ======================================================================== the fixed step

void PhysicsSystem::ReadTransforms() {
    for (RigidBody* body : _bodies) {
        Transform& t = body->GetTransform();
        uint64_t version = t.HierarchyVersion();
        // An unchanged version means the transform still stands as last read or written, so the
        // simulated pose is not overwritten.
        if (version == body->_seenVersion)
            continue;
        _world.SetBodyPose(body->_id, PoseOf(t));
        body->_seenVersion = version;
    }
    // Changed colliders first: a change of the static flag moves a collider between the lists, which
    // must not happen while the moving list is walked below.
    for (const Handle<Collider>& handle : _changed)
        if (Collider* collider = handle.Get();
            collider && collider->_system == this &&
            (collider->_dirty || collider->_resting != collider->_isStatic)) {
            // Relist must come before PlaceCollider, which uses _resting and _slot to find the
            // collider's Watch entry.
            Relist(*collider);
            PlaceCollider(*collider, true);
        }
    _changed.clear();
    // A scale change shows only as a new version, so any move also refreshes the shape.
    for (Watch& watch : _moving)
        if (watch.transform->HierarchyVersion() != watch.seen)
            PlaceCollider(*watch.collider, true);
}

void PhysicsSystem::WriteBack() {
    for (RigidBody* body : _bodies) {
        // A kinematic body follows its transform, not the other way round, and a sleeping one has
        // no new pose to write.
        if (body->IsKinematic() || _world.IsSleeping(body->_id))
            continue;
        Pose pose = _world.BodyPose(body->_id);
        Transform& t = body->GetTransform();
        t.SetPositionAndRotation(pose.position, pose.rotation);
        // Records the version this write produced, so the write itself is not taken for an outside
        // move at the next step.
        body->_seenVersion = t.HierarchyVersion();
    }
}

// The order matters: moves made by game code go in before the simulation, and results are written
// back before listeners run, so they see the transforms of this step.
void PhysicsSystem::Step(float dt) {
    ReadTransforms();
    _world.Step(dt);
    WriteBack();
    Deliver(_world.Events());
}

// ======================================================================== notifications

void PhysicsSystem::Deliver(const std::vector<PhysicsEvent>& events) {
    if (events.empty())
        return;
    // A listener may step or deliver again: each depth borrows its own list, kept for the next step.
    std::unique_ptr<Delivery> borrowed = BorrowDelivery();
    Delivery& delivery = *borrowed;
    // Ids are turned into handles before any listener runs, so the batch no longer depends on the
    // world's event list, which a nested step may change.
    for (const PhysicsEvent& e : events) {
        auto* a = static_cast<Collider*>(_world.UserData(e.a));
        auto* b = static_cast<Collider*>(_world.UserData(e.b));
        if (a && b)
            delivery.items.push_back({e.type, e.a, e.b, WeakRef(a), WeakRef(b)});
    }
    // Remembers the batch of an outer delivery and restores it afterwards, so that RemoveCollider
    // looks at the batch being sent at this depth.
    Delivery* outer = _delivering;
    _delivering = &delivery;
    while (delivery.next < delivery.items.size()) {
        // next moves on before the dispatch, so a collider removed by a listener cancels only
        // items still waiting, not the one being sent.
        const Delivery::Item item = delivery.items[delivery.next++];
        if (item.cancelled)
            continue;
        Collider* a = item.colliderA.Get();
        Collider* b = item.colliderB.Get();
        if (!a || !b)
            continue;
        // A side that left during this batch already heard its exit; only endings still go out, so
        // the other side that heard the enter earlier also hears the end.
        bool bothHere = a->_id == item.a && b->_id == item.b;
        // Example: A was disabled earlier in the batch, so its _id no longer matches item.a. A
        // waiting TriggerStay is dropped, but a waiting TriggerExit still goes out.
        if (!bothHere && !IsEnding(item.type))
            continue;
        Dispatch(item.type, *a, a->_body, *b);
        Dispatch(item.type, *b, b->_body, *a);
    }
    _delivering = outer;
    ReturnDelivery(std::move(borrowed));
}

// Reuses a returned batch if there is one, so after the first few steps no allocation is needed
// for the batch itself. Nested deliveries each take their own.
std::unique_ptr<PhysicsSystem::Delivery> PhysicsSystem::BorrowDelivery() {
    std::unique_ptr<Delivery> borrowed;
    if (_spareDeliveries.empty())
        borrowed = std::make_unique<Delivery>();
    else {
        borrowed = std::move(_spareDeliveries.back());
        _spareDeliveries.pop_back();
    }
    borrowed->items.clear();
    borrowed->next = 0;
    return borrowed;
}

void PhysicsSystem::ReturnDelivery(std::unique_ptr<Delivery> delivery) {
    // Drops the weak handles but keeps the vector's capacity for the next borrower.
    delivery->items.clear();
    _spareDeliveries.push_back(std::move(delivery));
}

// Calls the listeners on self's own object, then those on its body's object, telling them about
// other. The body is passed in because a leaving collider no longer holds it.
void PhysicsSystem::Dispatch(PhysicsEventType type, Collider& self, RigidBody* body, Collider& other) {
    SceneObject* targets[2] = {&self.Object(), nullptr};
    // When body and collider share an object there is one target, so its listeners hear the event
    // once.
    if (body && &body->Object() != &self.Object())
        targets[1] = &body->Object();
    for (SceneObject* target : targets) {
        if (!target || !Receiving(*target))
            continue;
        _listeners.clear();
        for (size_t i = 0; i < target->ComponentCount(); ++i) {
            Component& c = target->ComponentAt(i);
            if (!c.IsActiveAndEnabled() || c.IsDestroying())
                continue;
            // The interface pointer does not show whether its component is still alive, so a weak
            // handle is kept beside it.
            if (auto* listener = dynamic_cast<IPhysicsListener*>(&c))
                _listeners.push_back({WeakRef(&c), listener});
        }
        // Copied first: a listener may add or remove components while we call them.
        std::vector<std::pair<Handle<Component>, IPhysicsListener*>> listeners;
        // Takes the member's buffer into a local, so a nested Dispatch can fill _listeners without
        // disturbing this loop.
        listeners.swap(_listeners);
        Handle<Collider> otherAlive = WeakRef(&other);
        for (auto& [handle, listener] : listeners) {
            Component* c = handle.Get();
            // Checked before each call, because an earlier listener may have disabled or destroyed
            // this component or destroyed the other collider.
            if (!c || !c->IsActiveAndEnabled() || !otherAlive)
                continue;
            // Exceptions are caught per listener, so one that throws does not keep the rest from
            // being called. Cancellation ends that call without a log entry; other exceptions are
            // logged with the object's path and the hook's name.
            try {
                switch (type) {
                case PhysicsEventType::TriggerEnter:
                    listener->OnTriggerEnter(other);
                    break;
                case PhysicsEventType::TriggerStay:
                    listener->OnTriggerStay(other);
                    break;
                case PhysicsEventType::TriggerExit:
                    listener->OnTriggerExit(other);
                    break;
                case PhysicsEventType::CollisionBegin:
                    listener->OnCollisionBegin(other);
                    break;
                case PhysicsEventType::CollisionEnd:
                    listener->OnCollisionEnd(other);
                    break;
                }
            } catch (const OperationCanceledException&) {
            } catch (const std::exception& e) {
                LogError(c->Object().Path() + ": " + c->Type().name + "." + HookName(type) + ": " + e.what());
            } catch (...) {
                LogError(c->Object().Path() + ": " + c->Type().name + "." + HookName(type) +
                         ": unknown exception");
            }
        }
        // Emptied before the buffer is handed back, so no handles linger in the member.
        listeners.clear();
        if (_listeners.empty())
            _listeners.swap(listeners); // keep the capacity for the next call
    }
}

// ======================================================================== queries and layer names

std::optional<RaycastHit> PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) const {
    // Asks the simulated world, not the transforms: an object moved since the last step is found
    // at its new place once ReadTransforms has passed the move on.
    auto hit = _world.Raycast(origin, direction, maxDistance, mask, triggers);
    if (!hit)
        return std::nullopt;
    return RaycastHit{static_cast<Collider*>(_world.UserData(hit->collider)), hit->point, hit->normal,
                      hit->distance};
}

std::vector<Collider*> PhysicsSystem::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask,
                                                 QueryTriggers triggers) const {
    std::vector<Collider*> found;
    // Ids become components through the user data set in AddCollider; with no overlap the list
    // comes back empty.
    for (ColliderId id : _world.OverlapBox(center, halfExtents, rotation, mask, triggers))
        found.push_back(static_cast<Collider*>(_world.UserData(id)));
    return found;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                    QueryTriggers triggers) const {
    std::vector<Collider*> found;
    for (ColliderId id : _world.OverlapSphere(center, radius, mask, triggers))
        found.push_back(static_cast<Collider*>(_world.UserData(id)));
    return found;
}

void PhysicsSystem::NameLayer(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("PhysicsSystem: layer " + std::to_string(layer) + " is outside 0..31");
    // Replaces an earlier name. Names are not checked for duplicates; LayerNamed returns the
    // lowest layer that matches.
    _layerNames[layer] = std::move(name);
}

int PhysicsSystem::LayerNamed(std::string_view name) const {
    // Layers without a name hold an empty string, so an empty search would otherwise match the
    // first of them.
    if (name.empty())
        return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (_layerNames[i] == name)
            return i;
    return -1;
}

const std::string& PhysicsSystem::LayerName(int layer) const {
    // A static string, so the reference returned for a layer out of range stays valid after the
    // call.
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? _layerNames[layer] : none;
}

} // namespace engine
