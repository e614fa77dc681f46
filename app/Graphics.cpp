#include "app/Graphics.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <string>

namespace furrow::app {

std::unique_ptr<Graphics> StartGraphics(engine::RenderResources& resources) {
    auto graphics = std::make_unique<Graphics>();
    std::string error;
    graphics->renderer = std::make_unique<engine::Renderer>(resources);
    if (!graphics->renderer->Initialize(error)) {
        std::fprintf(stderr, "furrow: the renderer cannot start: %s\n", error.c_str());
        return nullptr;
    }
    graphics->font = engine::Font::Load(engine::Font::kDefaultPath, &resources, error);
    if (!graphics->font)
        engine::LogWarning("no font, no text is drawn: " + error);
    return graphics;
}

} // namespace furrow::app
