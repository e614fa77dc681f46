// engine/render/detail/Shaders: GLSL sources of the renderer, written once for the subset GL 3.3 core
// and GL ES 3.0 share; only the version line differs. Internal to engine/render.
#pragma once

namespace engine::detail {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const k2DVertex;
extern const char* const k2DFragment;

} // namespace engine::detail
