// game/ui/EmptyGraphics: an invisible touch area — a graphic that draws nothing but still takes
// pointers inside its rectangle. Main thread.
#pragma once

#include "engine/ui/Graphic.h"

namespace furrow {

class EmptyGraphics : public engine::Graphic {
public:
    void Populate(const engine::UiRect&, engine::UiTriangles&) const override {}
};

} // namespace furrow
