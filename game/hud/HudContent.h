// The joystick and the full windows that the "UICommon" scene names.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

// Once, before loading content.
void RegisterHudContent(engine::ComponentRegistry& registry);

} // namespace furrow
