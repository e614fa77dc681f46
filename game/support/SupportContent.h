// The pools, sound and particle managers, pooled objects and their settings that content files may name.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

// Once, before loading content.
void RegisterSupportContent(engine::ComponentRegistry& registry);

} // namespace furrow
