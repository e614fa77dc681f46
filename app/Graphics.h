// What a windowed run draws with: the renderer on the window's GL context and the interface font.
// Main thread, after the window has opened; the font may be baked beside the opening (FontBake).
#pragma once

#include "engine/base/Aside.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace furrow::app {

struct Graphics {
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::Font> font; // null: the font did not load, and no text is drawn
};

// The interface font, baked from construction on beside what the caller does meanwhile; the bake is
// kept in `cacheFile` for the next start. Without one, the build's copy (`shippedFile`) is read when
// it was baked from the same font.
class FontBake {
public:
    FontBake(std::string cacheFile, std::string shippedFile);
    FontBake(const FontBake&) = delete; // the bake writes into this very object
    FontBake& operator=(const FontBake&) = delete;
    // Waits for the bake; null (with `error`) when the font did not load.
    std::unique_ptr<engine::Font> Take(std::string& error);

private:
    std::unique_ptr<engine::Font> _font;
    std::string _error;
    std::string _cacheProblem;
    engine::AsideJob _job; // last: it writes the two above until it is waited for
};

// Null when the renderer cannot start (the reason is printed); a missing font only warns. Without a
// bake under way the font is baked here.
std::unique_ptr<Graphics> StartGraphics(engine::RenderResources& resources, FontBake* bake = nullptr);

} // namespace furrow::app
