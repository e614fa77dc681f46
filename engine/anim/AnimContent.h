// engine/anim/AnimContent: animators as content files author them — an AnimatorComponent whose
// "controller" is written out in place: parameters, clips of keyed tracks, states playing a clip or a
// 1-D blend, transitions. The controller is checked when read; a wrong one fails the load naming the file,
// object and entry. Register once, before loading, on the main thread.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterAnimContent(ComponentRegistry& registry);

} // namespace engine
