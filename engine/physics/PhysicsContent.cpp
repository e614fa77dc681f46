/*
 * Maps the physics components to named content fields for reading, writing and copying. Plain
 * values pair a getter with a setter; constraints and layer have their own FieldInfo classes,
 * because one is a list of names and the other reports a range error against the content being
 * read. Each concrete collider inherits the shared Collider fields and adds its sizes, and
 * RegisterPhysicsContent makes the component types known to the registry.
 */
#include "engine/physics/PhysicsContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentFields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace {

// Constraints combine, so content lists them: ["FreezeRotationX", "FreezeRotationZ"].
class ConstraintsField final : public FieldInfo {
public:
    ConstraintsField() : FieldInfo("constraints", typeid(BodyConstraints)) {}
    void Read(void* object, const Json& json, const ContentReadContext& context) const override {
        if (!json.is_array())
            context.Expected("a list of BodyConstraints names", json);
        // Starting from None makes an empty list clear the constraints. Names are or-ed together,
        // so a repeated name changes nothing and grouped names such as FreezeAll can be mixed with
        // single ones.
        BodyConstraints combined = BodyConstraints::None;
        for (std::size_t i = 0; i < json.size(); ++i) {
            BodyConstraints one = BodyConstraints::None;
            ReadContent(json[i], one, context.Element(i));
            combined = combined | one;
        }
        // Set once, after the whole list is read, so a live body does not pass through partial
        // combinations.
        static_cast<RigidBody*>(object)->SetConstraints(combined);
    }
    Json Write(const void* object) const override {
        const BodyConstraints value = static_cast<const RigidBody*>(object)->Constraints();
        Json out = Json::array();
        // Only single axes are written, so a grouped constraint comes out as its separate names
        // and None as an empty list. These six have entries in EnumNames, which the dereference
        // below relies on.
        for (BodyConstraints single : {BodyConstraints::FreezePositionX, BodyConstraints::FreezePositionY,
                                       BodyConstraints::FreezePositionZ, BodyConstraints::FreezeRotationX,
                                       BodyConstraints::FreezeRotationY, BodyConstraints::FreezeRotationZ})
            if (Any(value & single))
                out.push_back(std::string(*EnumName(single)));
        return out;
    }
    void Copy(const void* from, void* to, const CloneMap&) const override {
        static_cast<RigidBody*>(to)->SetConstraints(static_cast<const RigidBody*>(from)->Constraints());
    }
};

// Checks before SetLayer, whose own std::out_of_range would not say where in the content the value
// stands.
void SetLayerChecked(Collider& collider, int layer, const ContentReadContext& context) {
    if (layer < 0 || layer > 31)
        context.Fail("a layer from 0 to 31, got " + std::to_string(layer));
    collider.SetLayer(layer);
}

class LayerField final : public FieldInfo {
public:
    LayerField() : FieldInfo("layer", typeid(int)) {}
    void Read(void* object, const Json& json, const ContentReadContext& context) const override {
        std::int32_t layer = 0;
        ReadContent(json, layer, context);
        SetLayerChecked(*static_cast<Collider*>(object), layer, context);
    }
    Json Write(const void* object) const override { return static_cast<const Collider*>(object)->Layer(); }
    void Copy(const void* from, void* to, const CloneMap&) const override {
        // Needs no range check: the source's layer is either the default 0 or has already passed
        // SetLayer.
        static_cast<Collider*>(to)->SetLayer(static_cast<const Collider*>(from)->Layer());
    }
};

} // namespace

void Collider::Describe(ContentFields<Collider>& fields) {
    fields.Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger);
    fields.Table().Add(std::make_unique<LayerField>());
    fields.Property("center", &Collider::Center, &Collider::SetCenter);
    fields.Property("isStatic", &Collider::IsStatic, &Collider::SetStatic);
}

void BoxCollider::Describe(ContentFields<BoxCollider>& fields) {
    fields.Inherit<Collider>();
    fields.Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
}

void SphereCollider::Describe(ContentFields<SphereCollider>& fields) {
    fields.Inherit<Collider>();
    fields.Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
}

void CapsuleCollider::Describe(ContentFields<CapsuleCollider>& fields) {
    fields.Inherit<Collider>();
    fields.Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius);
    // Radius and height may be set in either order, because the setters store them as given and
    // WorldShape reconciles them.
    fields.Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight);
}

void RigidBody::Describe(ContentFields<RigidBody>& fields) {
    fields.Property("isKinematic", &RigidBody::IsKinematic, &RigidBody::SetKinematic);
    fields.Property("mass", &RigidBody::Mass, &RigidBody::SetMass);
    fields.Property("linearDamping", &RigidBody::LinearDamping, &RigidBody::SetLinearDamping);
    fields.Property("angularDamping", &RigidBody::AngularDamping, &RigidBody::SetAngularDamping);
    fields.Property("useGravity", &RigidBody::UseGravity, &RigidBody::SetUseGravity);
    fields.Table().Add(std::make_unique<ConstraintsField>());
}

// Collider itself is abstract and is not registered; its fields reach content through Inherit in
// each concrete type.
void RegisterPhysicsContent(ComponentRegistry& registry) {
    registry.Register<RigidBody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
}

} // namespace engine
