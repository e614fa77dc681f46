// The browser build's read-only look into the running game for its test page (make web-test): where
// the player, the first field and the TRACTOR button are on the canvas and what stage the field is in,
// as JSON from furrow_probe(), with the game's clock; furrow_frame() counts frames and furrow_documents()
// gives the stored documents. It only reads; the test plays through touch events like a player.
#pragma once

namespace engine {
struct RenderFrame;
}

namespace furrow {
class Game;
}

namespace furrow::app {

#ifdef __EMSCRIPTEN__
void AttachWebProbe(Game& game, const engine::RenderFrame& frame);
#else
inline void AttachWebProbe(Game&, const engine::RenderFrame&) {}
#endif

} // namespace furrow::app
