// The joystick, the full windows, the currency bar with its crop counters and the button into the
// tractor that the "UICommon" scene names.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

// Once, before loading content. Also lets the visible stick follow the windows being shown.
void RegisterHudContent(engine::ComponentRegistry& registry);

} // namespace furrow
