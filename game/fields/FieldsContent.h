// The fields' classes that content files may name.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

// The crop catalogue, tiles and fields. Once, before loading content.
void RegisterFieldsContent(engine::ComponentRegistry& registry);

} // namespace furrow
