/*
 * Starts the renderer and gets the font, either loaded on the spot or taken from a bake that has
 * been running as a job since its FontBake was made. A renderer failure ends the start; a missing
 * font costs only the text.
 */
#include "app/Graphics.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <string>

namespace furrow::app {

// The job writes the members through `this`, so they must not be read before Take has waited for
// it.
FontBake::FontBake(std::string cacheFile, std::string shippedFile)
    : _job([this, cacheFile = std::move(cacheFile), shippedFile = std::move(shippedFile)] {
          _font = engine::Font::LoadCached(engine::Font::kDefaultPath, cacheFile, _error, &_cacheProblem,
                                           shippedFile);
      }) {}

std::unique_ptr<engine::Font> FontBake::Take(std::string& error) {
    _job.Wait();
    if (!_cacheProblem.empty())
        engine::LogWarning(_cacheProblem);
    error = _error;
    // Moves the font out: a second Take would return null.
    return std::move(_font);
}

std::unique_ptr<Graphics> StartGraphics(engine::RenderResources& resources, FontBake* bake) {
    auto graphics = std::make_unique<Graphics>();
    std::string error;
    graphics->renderer = std::make_unique<engine::Renderer>(resources);
    if (!graphics->renderer->Initialize(error)) {
        std::fprintf(stderr, "furrow: the renderer cannot start: %s\n", error.c_str());
        return nullptr;
    }
    if (bake) {
        graphics->font = bake->Take(error);
        // The bake ran without the render resources, so its atlas is added here.
        if (graphics->font)
            graphics->font->AddAtlasTo(resources);
    } else {
        graphics->font = engine::Font::Load(engine::Font::kDefaultPath, &resources, error);
    }
    if (!graphics->font)
        engine::LogWarning("no font, no text is drawn: " + error);
    return graphics;
}

} // namespace furrow::app
