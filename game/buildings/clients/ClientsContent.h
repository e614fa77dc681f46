// Registers the clients' place components (clients, conveyor, orders, rewards) for content loading.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

void RegisterClientsContent(engine::ComponentRegistry& registry);

} // namespace furrow
