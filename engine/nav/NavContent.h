// engine/nav/NavContent: the navigation components content files may author — walkable ground boxes,
// obstacle boxes, agents and bodies — read through their setters. Register once, before loading, on the main
// thread.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterNavContent(ComponentRegistry& registry);

} // namespace engine
