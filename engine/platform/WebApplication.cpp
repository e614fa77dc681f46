// The windowed application in a browser (emscripten): a GLFW window on the page's canvas with a WebGL 2
// (GL ES 3.0) context, the canvas kept at the page's size times the device pixel ratio, and the page's
// touch and mouse events queued between frames and fed to Input at the frame's event pump, as SDL's are.
#include "engine/base/Log.h"
#include "engine/platform/Application.h"

#include <GLFW/glfw3.h>
#include <emscripten/html5.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// CSS selector shared by the event handlers and the size calls, so that both act on the same
// element.
constexpr const char* kCanvas = "#canvas";

// Letters, digits and function keys are mapped by their offset in a run, GLFW_KEY_3 giving
// Key::Num0 + 3. GLFW numbers 0 before 1, so all ten digits fit one range, provided Key keeps Num0
// to Num9 in that order.
Key MapGlfwKey(int k) {
    if (k >= GLFW_KEY_A && k <= GLFW_KEY_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - GLFW_KEY_A));
    if (k >= GLFW_KEY_0 && k <= GLFW_KEY_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (k - GLFW_KEY_0));
    if (k >= GLFW_KEY_F1 && k <= GLFW_KEY_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - GLFW_KEY_F1));
    switch (k) {
    case GLFW_KEY_LEFT:
        return Key::Left;
    case GLFW_KEY_RIGHT:
        return Key::Right;
    case GLFW_KEY_UP:
        return Key::Up;
    case GLFW_KEY_DOWN:
        return Key::Down;
    case GLFW_KEY_SPACE:
        return Key::Space;
    case GLFW_KEY_ENTER:
    // Both Enter keys give the same Key, so callers need not tell them apart.
    case GLFW_KEY_KP_ENTER:
        return Key::Enter;
    case GLFW_KEY_ESCAPE:
        return Key::Escape;
    case GLFW_KEY_BACKSPACE:
        return Key::Backspace;
    case GLFW_KEY_TAB:
        return Key::Tab;
    case GLFW_KEY_LEFT_SHIFT:
        return Key::LeftShift;
    case GLFW_KEY_RIGHT_SHIFT:
        return Key::RightShift;
    case GLFW_KEY_LEFT_CONTROL:
        return Key::LeftCtrl;
    case GLFW_KEY_RIGHT_CONTROL:
        return Key::RightCtrl;
    case GLFW_KEY_LEFT_ALT:
        return Key::LeftAlt;
    case GLFW_KEY_RIGHT_ALT:
        return Key::RightAlt;
    case GLFW_KEY_MINUS:
        return Key::Minus;
    case GLFW_KEY_EQUAL:
        return Key::Equals;
    case GLFW_KEY_GRAVE_ACCENT:
        return Key::Backquote;
    default:
        return Key::Unknown;
    }
}

// What the page told us between two frames, in the order it happened.
struct WebEvent {
    // The events below are built by position in braces, so the order of these fields matters.
    // Cancel uses none of the others.
    enum Type { Down, Move, Up, KeyDown, KeyUp, Cancel } type;
    int pointer = 0;
    PointerKind kind = PointerKind::Mouse;
    // Kept unscaled until the pump, which applies the canvas scale of the frame that handles the
    // event.
    Vec2 position{0}; // canvas CSS pixels
    Key key = Key::Unknown;
};

// Browser callbacks only append to the queue; PumpEvents is where Input changes, so a frame sees a
// settled state. The callbacks hold a raw pointer to this object, which must therefore stay at one
// address while they can fire.
class WebApplication final : public Application {
public:
    // The window goes before GLFW itself. Each step is checked because Open may have stopped
    // before reaching it.
    ~WebApplication() override {
        if (_window)
            glfwDestroyWindow(_window);
        if (_glfwStarted)
            glfwTerminate();
    }

    // On failure whatever was started is left for the destructor to release. On success the
    // handlers are registered and the sizes known before the first frame.
    bool Open(const AppConfig& config, std::string& error) override {
        _config = config;
        if (!glfwInit()) {
            error = "the page cannot start GLFW";
            return false;
        }
        _glfwStarted = true;
        // Hints apply to the next window created, so they all come before glfwCreateWindow. ES 3.0
        // is the API that WebGL 2 provides.
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_SAMPLES, std::max(0, config.multisample));
        _window = glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
        if (!_window) {
            error = "this browser has no WebGL 2";
            return false;
        }
        glfwMakeContextCurrent(_window);
        // Must precede any key event, since the key callback finds its object through this
        // pointer.
        glfwSetWindowUserPointer(_window, this);
        // GLFW takes a plain function, so the lambda captures nothing. Repeat actions match
        // neither branch: a key held for a second queues one KeyDown and, when let go, one KeyUp.
        glfwSetKeyCallback(_window, [](GLFWwindow* w, int key, int, int action, int) {
            auto* self = static_cast<WebApplication*>(glfwGetWindowUserPointer(w));
            if (action == GLFW_PRESS)
                self->_queue.push_back({WebEvent::KeyDown, 0, PointerKind::Mouse, Vec2(0), MapGlfwKey(key)});
            else if (action == GLFW_RELEASE)
                self->_queue.push_back({WebEvent::KeyUp, 0, PointerKind::Mouse, Vec2(0), MapGlfwKey(key)});
        });
        // Touches and the mouse straight from the page: GLFW folds every touch into one mouse.
        emscripten_set_touchstart_callback(kCanvas, this, true, OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, true, OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, true, OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, true, OnTouch);
        // Presses count only on the canvas, but moves and releases are heard on the whole window,
        // so a drag that leaves the canvas still goes on and ends.
        emscripten_set_mousedown_callback(kCanvas, this, true, OnMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnMouse);
        // The page can lose focus while visible, or be hidden, so both events are watched; each
        // ends in Cancel.
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnBlur);
        emscripten_set_visibilitychange_callback(this, true, OnVisibility);
        // Gives the canvas its real size at once, so the first frame does not start from the
        // configured one.
        UpdateSizes();
        _input.SetScreenSize(_drawable);
        return true;
    }

    bool IsHeadless() const override { return false; }
    bool IsGles() const override { return true; }
    Vec2 DrawableSize() const override { return _drawable; }
    float PixelRatio() const override { return _ratio; }
    void Present() override {} // the browser shows the canvas when the frame callback returns

    // Sizes are refreshed first, so that every queued position is scaled by the canvas this frame
    // draws to. Events are then replayed in arrival order, which keeps a press and release between
    // two frames as two separate calls.
    void PumpEvents(Input& input) override {
        UpdateSizes();
        for (const WebEvent& e : _queue) {
            const Vec2 at = e.position * _cssToDrawable;
            switch (e.type) {
            case WebEvent::Down:
                input.PointerDown(e.pointer, e.kind, at);
                break;
            case WebEvent::Move:
                input.PointerMove(e.pointer, at);
                break;
            case WebEvent::Up:
                input.PointerUp(e.pointer, at);
                break;
            case WebEvent::KeyDown:
                input.KeyDown(e.key);
                break;
            case WebEvent::KeyUp:
                input.KeyUp(e.key);
                break;
            case WebEvent::Cancel:
                input.CancelAll(); // a held thumb must not keep steering a hidden page
                break;
            }
        }
        // Without this the same events would be replayed next frame. The vector keeps its storage
        // for reuse.
        _queue.clear();
        input.SetScreenSize(_drawable);
    }

private:
    // The canvas's backing store follows its CSS size times the device pixel ratio, so a phone's
    // screen gets one drawable pixel per physical pixel.
    void UpdateSizes() {
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        const double ratio = emscripten_get_device_pixel_ratio();
        // A canvas that is not laid out can report no size. The configured size takes its place
        // and also keeps the divisions below from dividing by zero.
        if (cssWidth <= 0 || cssHeight <= 0) {
            cssWidth = _config.width;
            cssHeight = _config.height;
        }
        // Both sizes may be fractional, so the product is rounded to the nearest pixel: 411.4 CSS
        // pixels at a ratio of 2.625 are 1079.925, hence 1080.
        const int width = static_cast<int>(std::lround(cssWidth * ratio));
        const int height = static_cast<int>(std::lround(cssHeight * ratio));
        int current[2] = {0, 0};
        emscripten_get_canvas_element_size(kCanvas, &current[0], &current[1]);
        // Setting a canvas's size clears it and reallocates its buffer even when the value is the
        // same, so it is done only on a change.
        if (current[0] != width || current[1] != height)
            emscripten_set_canvas_element_size(kCanvas, width, height);
        _drawable = Vec2(width, height);
        _ratio = static_cast<float>(ratio);
        // Taken from the rounded size and not from the ratio, so the canvas's far edge maps
        // exactly to the drawable's edge.
        _cssToDrawable = Vec2(width / cssWidth, height / cssHeight);
    }

    // Serves all four touch events. One event can carry several fingers, and each changed one
    // becomes its own queue entry.
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
        auto* self = static_cast<WebApplication*>(data);
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& t = event->touches[i];
            // The list also holds fingers that did not change. Without this test, lifting one
            // finger would release the others still on the screen.
            if (!t.isChanged)
                continue;
            // Starts as a move, which stays right for touchmove; the other types replace it below.
            // A cancelled touch is reported as a release.
            WebEvent e{WebEvent::Move, FingerId(t.identifier), PointerKind::Touch,
                       Vec2(t.targetX, t.targetY)};
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
                e.type = WebEvent::Down;
            else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
                e.type = WebEvent::Up;
            self->_queue.push_back(e);
        }
        return true; // no emulated mouse events after a touch
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
        auto* self = static_cast<WebApplication*>(data);
        const Vec2 at(event->targetX, event->targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0) {
            // Remembers that the press began on the canvas. The release handler listens to the
            // whole window and would otherwise report an Up for clicks made elsewhere on the page.
            self->_mouseHeld = true;
            self->_queue.push_back({WebEvent::Down, Input::kMousePointerId, PointerKind::Mouse, at});
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0 && self->_mouseHeld) {
            self->_mouseHeld = false;
            self->_queue.push_back({WebEvent::Up, Input::kMousePointerId, PointerKind::Mouse, at});
        } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            // Queued with or without a button held, so the pointer is followed while hovering too.
            self->_queue.push_back({WebEvent::Move, Input::kMousePointerId, PointerKind::Mouse, at});
        }
        // Only the press is consumed, which stops the browser's default action for it; moves and
        // releases go on to the rest of the page.
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    }

    static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* data) {
        static_cast<WebApplication*>(data)->Cancel();
        return false;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
        // Only hiding cancels; becoming visible again sends nothing.
        if (event->hidden)
            static_cast<WebApplication*>(data)->Cancel();
        return false;
    }

    // Queued behind earlier events instead of acting at once, so a press made just before the page
    // lost focus is applied and then cancelled. Clearing the held flag drops the late release of
    // that press.
    void Cancel() {
        _mouseHeld = false;
        _queue.push_back({WebEvent::Cancel});
    }

    // The page numbers touches from 0 and reuses numbers; the mouse owns Input's pointer 0.
    static int FingerId(long identifier) { return static_cast<int>(identifier) + 1; }

    GLFWwindow* _window = nullptr;
    bool _glfwStarted = false;
    // True from a left press on the canvas until its release or a cancel.
    bool _mouseHeld = false;
    Vec2 _drawable{0};
    // Per axis, because width and height are rounded separately.
    Vec2 _cssToDrawable{1};
    float _ratio = 1;
    std::vector<WebEvent> _queue;
};

} // namespace

// The browser counterpart of the function in SdlApplication.cpp, with the same signature, so
// callers create the window the same way on either platform.
std::unique_ptr<Application> CreateWindowedApplication() {
    return std::make_unique<WebApplication>();
}

} // namespace engine
