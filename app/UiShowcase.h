// The interface's window system over the engine demo: a full window that opens with its show animation,
// a popup over it, the loading cover fading in and out and a bouncing button, played on a fixed
// timeline (from the first frame) so a screenshot at a known frame shows each of them.
// Main thread: Build once after the demo, Feed after each frame's input, AppendLayers when rendering.
#pragma once

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace furrow::app {

class UiShowcase {
public:
    // `font` may be null (no text is drawn then).
    UiShowcase(engine::SceneManager& scenes, const engine::Font* font);
    ~UiShowcase();
    UiShowcase(const UiShowcase&) = delete;
    UiShowcase& operator=(const UiShowcase&) = delete;

    void Build();
    // Routes this frame's pointers to the interface (the bouncing button can be pressed by hand too).
    void Feed(const engine::Input& input, engine::Vec2 drawableSize);
    // The interface's screen layers, drawn over the demo.
    void AppendLayers(std::vector<engine::Overlay2D>& screen, engine::Vec2 drawableSize);

private:
    // A touch going down on (or lifting off) the popup's bouncing button, as a thumb would.
    void Press(bool down);

    struct Parts;
    std::unique_ptr<Parts> _parts;
};

} // namespace furrow::app
