// What a windowed run draws with: the renderer on the window's GL context and the interface font.
// Main thread, after the window has opened.
#pragma once

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace furrow::app {

struct Graphics {
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::Font> font; // null: the font did not load, and no text is drawn
};

// Null when the renderer cannot start (the reason is printed); a missing font only warns.
std::unique_ptr<Graphics> StartGraphics(engine::RenderResources& resources);

} // namespace furrow::app
