// Keyboard shortcuts of the developer's build: each key runs its action in the frame it goes down.
// Main thread; Tick once per frame, after the frame's input is in.
#pragma once

#include "engine/input/Input.h"

#include <functional>
#include <map>

namespace furrow {

class HotKeyHelper {
public:
    using Action = std::function<void()>;

    // Without input (a run with no keyboard) no key is ever down.
    HotKeyHelper(std::map<engine::Key, Action> keyDictionary, const engine::Input* input)
        : _keyDictionary(std::move(keyDictionary)), _input(input) {}

    void Tick();

private:
    const std::map<engine::Key, Action> _keyDictionary;
    const engine::Input* _input;
};

} // namespace furrow
