// engine/debugui/DebugPanel: the developer's overlay (Dear ImGui) — shows every added options object's
// grouped properties as fields and its commands as buttons, opens and closes with a key (F1 or `) or
// from code, and reports each opening and closing.
// Owns its ImGui context and, when given a GL context, the ImGui GL renderer; reads pointers and keys
// from engine Input, so no platform header reaches its users. Main thread: Frame after the frame's
// update, Render after the scene is drawn (with the GL context current).
#pragma once

#include "engine/base/Math.h"
#include "engine/debugui/DebugOptions.h"
#include "engine/reactive/Event.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ImGuiContext;

namespace engine {

class Input;

class DebugPanel {
public:
    DebugPanel();
    ~DebugPanel();
    DebugPanel(const DebugPanel&) = delete;
    DebugPanel& operator=(const DebugPanel&) = delete;

    // Sets up the GL renderer in the current context ("#version 330 core", or "#version 300 es" on
    // GL ES). Without it the panel still lays out (headless runs and tests) and draws nothing.
    bool InitializeRenderer(bool gles);

    // ---- the options service
    void AddOptions(std::shared_ptr<DebugOptions> options);
    void RemoveOptions(const DebugOptions& options);

    // ---- visibility
    bool IsVisible() const { return _visible; }
    void SetVisible(bool visible);
    void Toggle() { SetVisible(!_visible); }
    // Raised with the new state whenever the panel opens or closes.
    const EventStream<bool>& VisibilityChanged() const { return _visibilityChanged; }

    // ---- per frame
    // Reads the toggle keys and, while open, the pointer; lays the panel out.
    void Frame(const Input& input, Vec2 drawableSize, float unscaledDeltaTime);
    void Render();
    // True while the open panel is under the pointer or holds it: the game should ignore that touch.
    bool WantsPointer() const { return _wantsPointer; }

    // Where a labelled field or button was last laid out, in pixels (y down); for tests and bots. The
    // answers of a command's confirmation are "<command>/Yes" and "<command>/No" while it is asked.
    std::optional<std::pair<Vec2, Vec2>> ItemRect(const std::string& label) const;

private:
    void Build(Vec2 drawableSize);
    static void RunCommand(const DebugOptions::Command& command);
    static bool Confirmed(const DebugOptions::Command& command, bool pressed,
                          const std::function<void(const std::string&)>& record);

    ImGuiContext* _context = nullptr;
    bool _renderer = false;
    bool _visible = false;
    bool _wantsPointer = false;
    bool _releasePending = false;
    std::vector<std::shared_ptr<DebugOptions>> _options;
    std::map<std::string, std::pair<Vec2, Vec2>> _itemRects;
    Event<bool> _visibilityChanged;
};

} // namespace engine
