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

// A field read and written through a component's getter and setter: physics keeps its settings in
// the world's descriptions, and a setter is what marks a shape for rebuilding.
template <class C, class V>
class PropertyField final : public FieldInfo {
public:
    using Get = V (C::*)() const;
    using Set = void (C::*)(V);
    PropertyField(std::string name, Get get, Set set)
        : FieldInfo(std::move(name), typeid(V)), _get(get), _set(set) {}
    void Read(void* object, const Json& json, const ContentReadContext& context) const override {
        V value = (static_cast<C*>(object)->*_get)();
        ReadContent(json, value, context);
        (static_cast<C*>(object)->*_set)(value);
    }
    Json Write(const void* object) const override {
        return WriteContent((static_cast<const C*>(object)->*_get)());
    }

private:
    Get _get;
    Set _set;
};

template <class T, class C, class V>
void Property(ContentFields<T>& fields, std::string name, V (C::*get)() const, void (C::*set)(V)) {
    fields.Table().Add(std::make_unique<PropertyField<C, V>>(std::move(name), get, set));
}

// Constraints combine, so content lists them: ["FreezeRotationX", "FreezeRotationZ"].
class ConstraintsField final : public FieldInfo {
public:
    ConstraintsField() : FieldInfo("constraints", typeid(BodyConstraints)) {}
    void Read(void* object, const Json& json, const ContentReadContext& context) const override {
        if (!json.is_array())
            context.Expected("a list of BodyConstraints names", json);
        BodyConstraints combined = BodyConstraints::None;
        for (std::size_t i = 0; i < json.size(); ++i) {
            BodyConstraints one = BodyConstraints::None;
            ReadContent(json[i], one, context.Element(i));
            combined = combined | one;
        }
        static_cast<RigidBody*>(object)->SetConstraints(combined);
    }
    Json Write(const void* object) const override {
        const BodyConstraints value = static_cast<const RigidBody*>(object)->Constraints();
        Json out = Json::array();
        for (BodyConstraints single : {BodyConstraints::FreezePositionX, BodyConstraints::FreezePositionY,
                                       BodyConstraints::FreezePositionZ, BodyConstraints::FreezeRotationX,
                                       BodyConstraints::FreezeRotationY, BodyConstraints::FreezeRotationZ})
            if (Any(value & single))
                out.push_back(std::string(*EnumName(single)));
        return out;
    }
};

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
};

} // namespace

void Collider::Describe(ContentFields<Collider>& fields) {
    Property(fields, "isTrigger", &Collider::IsTrigger, &Collider::SetTrigger);
    fields.Table().Add(std::make_unique<LayerField>());
    Property(fields, "center", &Collider::Center, &Collider::SetCenter);
    Property(fields, "isStatic", &Collider::IsStatic, &Collider::SetStatic);
}

void BoxCollider::Describe(ContentFields<BoxCollider>& fields) {
    fields.Inherit<Collider>();
    Property(fields, "size", &BoxCollider::Size, &BoxCollider::SetSize);
}

void SphereCollider::Describe(ContentFields<SphereCollider>& fields) {
    fields.Inherit<Collider>();
    Property(fields, "radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
}

void CapsuleCollider::Describe(ContentFields<CapsuleCollider>& fields) {
    fields.Inherit<Collider>();
    Property(fields, "radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius);
    Property(fields, "height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight);
}

void RigidBody::Describe(ContentFields<RigidBody>& fields) {
    Property(fields, "isKinematic", &RigidBody::IsKinematic, &RigidBody::SetKinematic);
    Property(fields, "mass", &RigidBody::Mass, &RigidBody::SetMass);
    Property(fields, "linearDamping", &RigidBody::LinearDamping, &RigidBody::SetLinearDamping);
    Property(fields, "angularDamping", &RigidBody::AngularDamping, &RigidBody::SetAngularDamping);
    Property(fields, "useGravity", &RigidBody::UseGravity, &RigidBody::SetUseGravity);
    fields.Table().Add(std::make_unique<ConstraintsField>());
}

void RegisterPhysicsContent(ComponentRegistry& registry) {
    registry.Register<RigidBody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
}

} // namespace engine
