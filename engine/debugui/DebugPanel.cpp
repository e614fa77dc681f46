/*
 * Drives an immediate-mode overlay in two steps: Frame feeds the pointer and screen size to ImGui
 * and lays everything out, and Render later hands the finished draw data to GL. Each step works
 * inside the panel's own ImGui context and then restores the caller's. Build reads values through
 * getters, calls setters and commands on the spot, and records where items landed. Without a
 * started renderer the layout and input still run, and only the drawing is skipped.
 */
#include "engine/debugui/DebugPanel.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Switches to the panel's ImGui context for a scope and back to whatever was current.
class ContextScope {
public:
    // The previous context is read before the switch, so the destructor can restore it on every
    // way out of the scope, early returns included.
    explicit ContextScope(ImGuiContext* context) : _previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(_previous); }

private:
    ImGuiContext* _previous;
};

} // namespace

DebugPanel::DebugPanel() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written next to the game
    io.ConfigFlags |= ImGuiConfigFlags_IsTouchScreen;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScrollbarSize = 24;
    ImGui::GetStyle().GrabMinSize = 20;
    // Built now so the panel lays out headless too; the GL renderer uploads the same atlas.
    unsigned char* pixels = nullptr;
    // Asking for the pixels is what makes ImGui build the font atlas; the pixels themselves are
    // not used here.
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::SetCurrentContext(previous);
}

DebugPanel::~DebugPanel() {
    ContextScope scope(_context);
    // The GL backend keeps its state in the current ImGui context, so it has to shut down before
    // that context is destroyed.
    if (_renderer)
        ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(_context);
    ImGui::SetCurrentContext(nullptr);
}

bool DebugPanel::InitializeRenderer(bool gles) {
    ContextScope scope(_context);
    // Repeated calls after a success do nothing. After a failure _renderer stays false, so a later
    // call tries again.
    if (_renderer)
        return true;
    _renderer = ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core");
    if (!_renderer)
        LogError("debug panel: the GL renderer did not start; the panel will not be drawn");
    return _renderer;
}

void DebugPanel::AddOptions(std::shared_ptr<DebugOptions> options) {
    if (options)
        _options.push_back(std::move(options));
}

void DebugPanel::RemoveOptions(const DebugOptions& options) {
    // Matches by address, not by content, and drops every entry for that object if it was added
    // more than once.
    _options.erase(
        std::remove_if(_options.begin(), _options.end(), [&](const auto& o) { return o.get() == &options; }),
        _options.end());
}

void DebugPanel::SetVisible(bool visible) {
    if (_visible == visible)
        return;
    _visible = visible;
    // Frame returns early while the panel is hidden and would not refresh this flag, so it is
    // cleared here or the game would go on ignoring touches. Listeners are told last, when both
    // flags are already up to date.
    if (!visible)
        _wantsPointer = false;
    _visibilityChanged.Invoke(visible);
}

std::optional<std::pair<Vec2, Vec2>> DebugPanel::ItemRect(const std::string& label) const {
    auto it = _itemRects.find(label);
    if (it == _itemRects.end())
        return std::nullopt;
    return it->second;
}

void DebugPanel::Frame(const Input& input, Vec2 drawableSize, float unscaledDeltaTime) {
    if (input.GetKeyDown(Key::F1) || input.GetKeyDown(Key::Backquote))
        Toggle();
    if (!_visible)
        return;
    ContextScope scope(_context);
    ImGuiIO& io = ImGui::GetIO();
    // ImGui needs a positive time step, and the size is kept at 1 or more for a drawable with no
    // area. A zero or negative step becomes 1/60 of a second.
    io.DisplaySize = ImVec2(std::max(1.0f, drawableSize.x), std::max(1.0f, drawableSize.y));
    io.DeltaTime = unscaledDeltaTime > 0 ? unscaledDeltaTime : 1.0f / 60.0f;
    // A phone-sized panel: text grows with the screen so a thumb can hit the fields.
    io.FontGlobalScale = std::max(1.0f, io.DisplaySize.y / 640.0f);

    const Pointer* pointer = input.PrimaryPointer();
    bool held = pointer && pointer->phase != PointerPhase::Ended && pointer->phase != PointerPhase::Cancelled;
    if (pointer)
        io.MousePos = ImVec2(pointer->position.x, pointer->position.y);
    // A tap that went down and up within one frame is held for one frame, or ImGui never sees the click.
    bool tappedThisFrame =
        pointer && pointer->phase == PointerPhase::Ended && pointer->pressTime >= 0 &&
        std::any_of(input.PointerEvents().begin(), input.PointerEvents().end(), [&](const PointerEvent& e) {
            return e.id == pointer->id && e.type == PointerEvent::Type::Down;
        });
    // The pending release comes first, so a quick tap gives down in one frame and up in the next.
    // A new press arriving in that second frame reaches ImGui one frame later.
    if (_releasePending) {
        io.MouseDown[0] = false;
        _releasePending = false;
    } else if (tappedThisFrame) {
        io.MouseDown[0] = true;
        _releasePending = true;
    } else {
        io.MouseDown[0] = held;
    }

    if (_renderer)
        ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    Build(Vec2(io.DisplaySize.x, io.DisplaySize.y));
    ImGui::Render();
    // Read after Build, because the close button or a command may have hidden the panel during the
    // layout.
    _wantsPointer = _visible && io.WantCaptureMouse;
}

void DebugPanel::Render() {
    if (!_visible || !_renderer)
        return;
    ContextScope scope(_context);
    // There is no draw data until the first layout has finished, for example when the panel is
    // shown after Frame has already run.
    if (ImDrawData* data = ImGui::GetDrawData())
        ImGui_ImplOpenGL3_RenderDrawData(data);
}

// A command that throws must not take the panel (or the frame) down with it.
void DebugPanel::RunCommand(const DebugOptions::Command& command) {
    if (!command.run)
        return;
    try {
        command.run();
    } catch (const std::exception& e) {
        LogError("debug panel: command " + command.name + ": " + e.what());
    }
}

// The question as a modal over the panel; true in the frame "Yes" is pressed.
bool DebugPanel::Confirmed(const DebugOptions::Command& command, bool pressed,
                           const std::function<void(const std::string&)>& record) {
    // ImGui hides what follows "##" but keeps it in the id, so two commands asking the same
    // question get separate popups.
    const std::string id = command.confirmation + "##" + command.name;
    if (pressed)
        ImGui::OpenPopup(id.c_str());
    bool yes = false;
    if (ImGui::BeginPopupModal(id.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextUnformatted(command.confirmation.c_str());
        yes = ImGui::Button("Yes", ImVec2(160, 0));
        // record reads the rectangle of the last item, so it has to follow its button directly,
        // before anything else is submitted.
        record(command.name + "/Yes");
        ImGui::SameLine();
        bool no = ImGui::Button("No", ImVec2(160, 0));
        record(command.name + "/No");
        if (yes || no)
            ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    return yes;
}

void DebugPanel::Build(Vec2 size) {
    // Items not laid out this frame, such as those under a closed header, lose their rectangle.
    // Where labels repeat, the last one laid out wins.
    _itemRects.clear();
    auto record = [&](const std::string& label) {
        ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        _itemRects[label] = {Vec2(a.x, a.y), Vec2(b.x, b.y)};
    };
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(size.x, size.y * 0.6f), ImGuiCond_Always);
    bool open = true;
    if (ImGui::Begin("Debug", &open,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse)) {
        for (const auto& options : _options) {
            // The object's address goes into the ids, so two options objects can use the same
            // names without their widgets clashing.
            ImGui::PushID(options.get());
            ImGui::TextUnformatted(options->Title().c_str());
            // The buttons first: on a phone they are what the panel is opened for.
            if (!options->Commands().empty() &&
                ImGui::CollapsingHeader("Commands", ImGuiTreeNodeFlags_DefaultOpen)) {
                for (const auto& c : options->Commands()) {
                    bool pressed = ImGui::Button(c.name.c_str(), ImVec2(-1, 0));
                    record(c.name);
                    // Called every frame, not just on a press, because the popup has to be
                    // submitted for as long as it is open. The press then only opens the question,
                    // and "Yes" becomes the press that runs the command.
                    if (!c.confirmation.empty())
                        pressed = Confirmed(c, pressed, record);
                    if (pressed)
                        RunCommand(c);
                }
            }
            for (const auto& category : options->Categories()) {
                if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
                    continue;
                for (const auto& p : options->Properties()) {
                    if (p.category != category)
                        continue;
                    const char* label = p.name.c_str();
                    if (const auto* f = std::get_if<DebugOptions::Accessor<float>>(&p.value)) {
                        // The widget edits this copy. The setter hears of it only on a change, and
                        // the next frame reads the value back through the getter, so the owner may
                        // clamp or refuse it.
                        float v = f->get ? f->get() : 0.0f;
                        // No setter: shown as text, so nothing looks editable that is not.
                        if (!f->set) {
                            ImGui::Text("%s  %.3f", label, v);
                            record(p.name);
                            continue;
                        }
                        // A real range gives a slider. Otherwise the field is dragged without
                        // limits, 0.01 per pixel of movement.
                        bool changed = f->min < f->max ? ImGui::SliderFloat(label, &v, f->min, f->max)
                                                       : ImGui::DragFloat(label, &v, 0.01f);
                        record(p.name);
                        if (changed && f->set)
                            f->set(v);
                    } else if (const auto* i = std::get_if<DebugOptions::Accessor<int>>(&p.value)) {
                        int v = i->get ? i->get() : 0;
                        if (!i->set) {
                            ImGui::Text("%s  %d", label, v);
                            record(p.name);
                            continue;
                        }
                        bool changed = i->min < i->max ? ImGui::SliderInt(label, &v, i->min, i->max)
                                                       : ImGui::DragInt(label, &v);
                        record(p.name);
                        if (changed && i->set)
                            i->set(v);
                    } else if (const auto* b = std::get_if<DebugOptions::Accessor<bool>>(&p.value)) {
                        bool v = b->get ? b->get() : false;
                        bool changed = ImGui::Checkbox(label, &v);
                        record(p.name);
                        if (changed && b->set)
                            b->set(v);
                    }
                }
            }
            ImGui::PopID();
        }
    }
    // ImGui wants End after every Begin, even one that returned false. Closing waits until here so
    // that the window is finished first.
    ImGui::End();
    if (!open)
        SetVisible(false);
}

} // namespace engine
