/*
 * Binds the navigation components' content keys to getter and setter pairs. RegisterNavContent
 * makes the four concrete components known to the registry, and each Describe lists the keys of
 * its type. Values arrive through the setters, so loading a field runs the same code as a call
 * from game code.
 */
#include "engine/nav/NavContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentFields.h"
#include "engine/nav/NavComponents.h"

namespace engine {

void NavMeshBox::Describe(ContentFields<NavMeshBox>& fields) {
    fields.Property("center", &NavMeshBox::Center, &NavMeshBox::SetCenter);
    fields.Property("size", &NavMeshBox::Size, &NavMeshBox::SetSize);
}

// Adds no keys of its own; "center" and "size" come from NavMeshBox, so a key added there reaches
// ground and obstacle alike.
void NavMeshGround::Describe(ContentFields<NavMeshGround>& fields) {
    fields.Inherit<NavMeshBox>();
}

void NavMeshObstacle::Describe(ContentFields<NavMeshObstacle>& fields) {
    fields.Inherit<NavMeshBox>();
}

void NavMeshAgent::Describe(ContentFields<NavMeshAgent>& fields) {
    fields.Property("speed", &NavMeshAgent::Speed, &NavMeshAgent::SetSpeed);
    fields.Property("angularSpeed", &NavMeshAgent::AngularSpeed, &NavMeshAgent::SetAngularSpeed);
    fields.Property("acceleration", &NavMeshAgent::Acceleration, &NavMeshAgent::SetAcceleration);
    fields.Property("stoppingDistance", &NavMeshAgent::StoppingDistance, &NavMeshAgent::SetStoppingDistance);
    fields.Property("autoBraking", &NavMeshAgent::AutoBraking, &NavMeshAgent::SetAutoBraking);
    fields.Property("updateRotation", &NavMeshAgent::UpdateRotation, &NavMeshAgent::SetUpdateRotation);
    fields.Property("avoidanceRadius", &NavMeshAgent::AvoidanceRadius, &NavMeshAgent::SetAvoidanceRadius);
}

void NavMeshBody::Describe(ContentFields<NavMeshBody>& fields) {
    fields.Property("radius", &NavMeshBody::Radius, &NavMeshBody::SetRadius);
}

// NavMeshBox is left out because it is abstract (IsObstacle is pure virtual) and cannot be created
// from content.
void RegisterNavContent(ComponentRegistry& registry) {
    registry.Register<NavMeshGround>();
    registry.Register<NavMeshObstacle>();
    registry.Register<NavMeshAgent>();
    registry.Register<NavMeshBody>();
}

} // namespace engine
