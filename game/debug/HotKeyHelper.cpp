/*
 * Each Tick runs the non-empty actions whose keys just went down, in key order.
 */
#include "game/debug/HotKeyHelper.h"

namespace furrow {

void HotKeyHelper::Tick() {
    if (!_input)
        return;
    for (const auto& [key, action] : _keyDictionary)
        if (_input->GetKeyDown(key) && action)
            action();
}

} // namespace furrow
