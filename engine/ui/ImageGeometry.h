// engine/ui/ImageGeometry: the triangles of an image — simple, nine-sliced, filled (horizontal,
// vertical, radial) by a fill amount, and rounded (corners, pills, circles, rings drawn without a
// texture) — in the image's own rectangle with matching texture coordinates.
// Owns no textures and no components; UiImage calls it and the draw pass transforms the result.
// Pure; any thread, any phase.
#pragma once

#include "engine/base/Math.h"
#include "engine/ui/UiGeometry.h"

#include <vector>

namespace engine {

struct UiVertex {
    Vec2 position{0.0f};
    Vec2 uv{0.0f};
};

// Triangle list: every three vertices make one triangle (either winding; the 2-D pass does not cull).
using UiTriangles = std::vector<UiVertex>;

// Texture coordinates of a sprite inside its texture, (0, 0) at the top-left like UI space.
struct SpriteUv {
    Vec2 min{0.0f};
    Vec2 max{1.0f};
    Vec2 At(Vec2 normalized) const { return min + (max - min) * normalized; }
};

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
// Where filling starts: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 any of the four.
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

void AppendQuad(UiTriangles& out, const UiRect& rect, const SpriteUv& uv);

// A sliced sprite keeps its borders (in UI units) unstretched and stretches the middle; a rectangle
// smaller than its two borders shrinks them in proportion so they never overlap.
struct SliceBorders {
    float left = 0, top = 0, right = 0, bottom = 0;         // UI units on screen
    float uvLeft = 0, uvTop = 0, uvRight = 0, uvBottom = 0; // fractions of the sprite
};
void AppendSliced(UiTriangles& out, const UiRect& rect, const SpriteUv& uv, const SliceBorders& borders,
                  bool fillCenter = true);

// The part of the rectangle a fill amount (clamped to 0..1) covers; radial fills sweep around the centre
// from the origin edge's midpoint, clockwise (as seen on screen) or not.
void AppendFilled(UiTriangles& out, const UiRect& rect, const SpriteUv& uv, FillMethod method,
                  FillOrigin origin, float amount, bool clockwise = true);

// A rectangle with round corners; a radius of half the shorter side or more makes a pill, or a circle
// in a square. With `stroke` > 0 only a band that wide inside the edge is drawn (a ring); a band as wide
// as the shape is the filled shape. Texture coordinates follow the position, so a sprite is cut round.
void AppendRounded(UiTriangles& out, const UiRect& rect, const SpriteUv& uv, float radius, float stroke = 0);
// Whether `p` lies inside the rounded rectangle (edges included).
bool RoundedContains(const UiRect& rect, float radius, Vec2 p);
// `rect` grown by `amount` on every side (shrunk when negative, never past its centre).
UiRect GrowRect(const UiRect& rect, float amount);

// Area covered by a triangle list (tests and hit checks of filled images).
float TrianglesArea(const UiTriangles& triangles);
// Whether `p` lies in any of the triangles.
bool TrianglesContain(const UiTriangles& triangles, Vec2 p);

} // namespace engine
