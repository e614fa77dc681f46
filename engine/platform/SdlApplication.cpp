// The windowed application on SDL2: window, GL context (3.3 core, else ES 3.0), event pump.
#include "engine/base/Log.h"
#include "engine/platform/Application.h"

#include <SDL.h>

#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Maps by scancode, the key's physical place, so a binding stays put on any keyboard layout. The
// range cases add an offset to the first Key of a run, SDL_SCANCODE_C giving Key::A + 2, so those
// runs in Key must stay contiguous and in the same order.
Key MapScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    // SDL places 0 after 9 in its numbering, so this run starts at 1 and 0 has its own case below.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
    case SDL_SCANCODE_0:
        return Key::Num0;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Enter;
    case SDL_SCANCODE_KP_ENTER:
        return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_AC_BACK:
        return Key::Escape; // Android's back button backs out like Escape
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    case SDL_SCANCODE_MINUS:
        return Key::Minus;
    case SDL_SCANCODE_EQUALS:
        return Key::Equals;
    case SDL_SCANCODE_GRAVE:
        return Key::Backquote;
    // Keys with no counterpart still reach Input, as Key::Unknown.
    default:
        return Key::Unknown;
    }
}

// True where a desktop display would be named in the environment and none is. Probing for one that is
// not there makes the Wayland library print its own complaint before ours, which says what to do.
bool NoDisplayNamed() {
#if defined(__linux__) && !defined(__ANDROID__)
    // A video driver chosen by name counts as a display, which lets SDL try it even with neither
    // display variable set.
    return !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER");
#else
    return false;
#endif
}

// Owns SDL's video and event subsystems, one window and its context. Open sets them up, PumpEvents
// and Present use them each frame, and Close releases them after a failure or at destruction. The
// cached sizes link window events to pointer conversion, so they must be refreshed whenever the
// window changes size.
class SdlApplication final : public Application {
public:
    ~SdlApplication() override { Close(); }

    // Works from cheap checks to costly ones: display variables, SDL start, driver in use, then
    // window and context attempts. Each failure returns through Fail, which undoes whatever was
    // already set up.
    bool Open(const AppConfig& config, std::string& error) override {
        // Stored before anything can fail, because Fail reads the program name from it.
        _config = config;
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // touches arrive once, as fingers
        // The opposite direction: mouse events must not come back as fingers, or one click would
        // press two pointers.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (NoDisplayNamed())
            return Fail(error, "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return Fail(error, std::string("no display available (") + SDL_GetError() + ")");
        // Set only after a successful start, so that Close balances SDL's count of subsystem users
        // and does not release a start that never happened.
        _sdlStarted = true;
        // With no X or Wayland display SDL quietly falls back to drawing into memory; a player would
        // stare at nothing, so that counts as no display unless someone asked for it by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
            !(asked && SDL_strcasecmp(asked, driver) == 0))
            return Fail(error,
                        std::string("no display available (SDL found only its ") + driver + " video driver)");

        // Desktop GL 3.3 core first; GL ES 3.0 where that is what the platform offers.
        struct Attempt {
            int profile, major, minor, samples;
        };
        // A negative sample count is treated as no multisampling.
        const int samples = std::max(0, config.multisample);
        std::vector<Attempt> attempts;
        std::vector<std::tuple<int, int, int>> apis = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
                                                       {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
        if (config.preferGles)
            std::swap(apis[0], apis[1]);
        // With 4 samples the order is core 3.3 with 4, core 3.3 with 0, ES 3.0 with 4, ES 3.0 with
        // 0. With 0 samples there are just two attempts. An API is thus given up only after its
        // plain form fails.
        for (auto [profile, major, minor] : apis) {
            if (samples > 0)
                attempts.push_back({profile, major, minor, samples});
            attempts.push_back({profile, major, minor, 0}); // a driver may refuse multisampling only
        }
        std::string lastError;
        for (const Attempt& a : attempts) {
            // Attributes are global to SDL and take effect when a window is created, so each
            // attempt resets them, sets them all and makes a fresh window.
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
            Uint32 flags =
                SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (config.resizable ? SDL_WINDOW_RESIZABLE : 0);
            _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       config.width, config.height, flags);
            if (!_window) {
                // Only the latest failure is kept; it is shown to the player if no attempt
                // succeeds.
                lastError = std::string("cannot open a window (") + SDL_GetError() + ")";
                continue;
            }
            _context = SDL_GL_CreateContext(_window);
            if (_context) {
                // Records which API was obtained, which may differ from the one preferred.
                _gles = a.profile == SDL_GL_CONTEXT_PROFILE_ES;
                break;
            }
            lastError =
                std::string("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context (") + SDL_GetError() + ")";
            // The error text is already copied above, since further SDL calls may replace it.
            SDL_DestroyWindow(_window);
            _window = nullptr;
        }
        if (!_context)
            return Fail(error, lastError);
        SDL_GL_MakeCurrent(_window, _context);
        // Needs a current context, hence the place after MakeCurrent. Failing to get vsync is a
        // warning and the run goes on; failing to turn it off is ignored.
        if (SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0 && config.vsync)
            LogWarning(std::string("vsync unavailable: ") + SDL_GetError());
        // The back buffer can be larger than the configured size, which is in points, so the real
        // size is read before Input is told of it.
        UpdateSizes();
        _input.SetScreenSize(DrawableSize());
        return true;
    }

    bool IsHeadless() const override { return false; }
    bool IsGles() const override { return _gles; }
    Vec2 DrawableSize() const override { return _drawable; }
    // One number has to serve for both axes, so the vertical ratio is given; pointer conversion
    // uses each axis's own.
    float PixelRatio() const override { return _ratio.y; }

    void Present() override {
        if (_window)
            SDL_GL_SwapWindow(_window);
    }

    // Drains SDL's queue in order, so a resize affects the scaling of the pointer events behind
    // it. Input gets the screen size after the drain, when it reflects the last resize of the
    // frame.
    void PumpEvents(Input& input) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                input.RequestQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // Releases may not arrive once the app is in the background, so whatever is held
                // is dropped now.
                input.CancelAll();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    input.RequestQuit();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    input.CancelAll(); // a held thumb must not keep steering in the background
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                         e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateSizes();
                break;
            case SDL_KEYDOWN:
                input.KeyDown(MapScancode(e.key.keysym.scancode));
                break;
            case SDL_KEYUP:
                input.KeyUp(MapScancode(e.key.keysym.scancode));
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes from touches are skipped here as well as by the
                // hint, because the finger cases already report those touches.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.PointerDown(Input::kMousePointerId, PointerKind::Mouse,
                                      Scaled(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.PointerUp(Input::kMousePointerId, Scaled(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Movement is passed on with or without a button held, so Input can follow a
                // hovering mouse.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.PointerMove(Input::kMousePointerId, Scaled(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                input.PointerDown(FingerId(e.tfinger.fingerId), PointerKind::Touch,
                                  Finger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                input.PointerMove(FingerId(e.tfinger.fingerId), Finger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                input.PointerUp(FingerId(e.tfinger.fingerId), Finger(e.tfinger.x, e.tfinger.y));
                // Forgotten only after the release has been sent under its number. If SDL uses the
                // same id again, that touch gets a new number.
                _fingers.erase(e.tfinger.fingerId);
                break;
            default:
                break;
            }
        }
        input.SetScreenSize(_drawable);
    }

private:
    // Builds the whole message before closing, while the reason is still at hand, and returns
    // false so that Open can end with a single return statement.
    bool Fail(std::string& error, const std::string& reason) {
        error = reason + ".\n  Run without a window:    " + _config.programName +
                " --headless\n  Or on a virtual display: xvfb-run -s \"-screen 0 1280x1024x24\" " +
                _config.programName;
        Close();
        return false;
    }

    // Releases in reverse order of creation: context, window, subsystems. Handles and flag are
    // cleared, so the destructor's call after a failed Open finds nothing left to release.
    void Close() {
        if (_context)
            SDL_GL_DeleteContext(_context);
        if (_window)
            SDL_DestroyWindow(_window);
        _context = nullptr;
        _window = nullptr;
        if (_sdlStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _sdlStarted = false;
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit(); // the last user of SDL lets it release its own state
    }

    // A 540x960 point window on a 2x screen gives a drawable of 1080x1920 and a ratio of 2. A
    // window size of zero falls back to a ratio of 1 to avoid dividing by zero.
    void UpdateSizes() {
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(_window, &w, &h);
        SDL_GL_GetDrawableSize(_window, &dw, &dh);
        _drawable = Vec2(dw, dh);
        _ratio = Vec2(w > 0 ? float(dw) / w : 1.0f, h > 0 ? float(dh) / h : 1.0f);
    }

    // SDL reports the mouse in window points. At a ratio of 2, (100, 200) becomes pixel (200,
    // 400).
    Vec2 Scaled(int x, int y) const { return Vec2(x, y) * _ratio; }
    // SDL reports fingers as fractions of the window, so they scale by the drawable size: (0.5,
    // 0.25) on 1080x1920 is pixel (540, 480).
    Vec2 Finger(float x, float y) const { return Vec2(x, y) * _drawable; }

    // Gives each SDL finger id, a 64-bit value, a small number that fits Input's pointer ids. The
    // first event of a touch assigns it and later ones find it again until the finger lifts.
    int FingerId(SDL_FingerID id) {
        auto it = _fingers.find(id);
        if (it != _fingers.end())
            return it->second;
        int mine = _nextFinger++;
        _fingers.emplace(id, mine);
        return mine;
    }

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _sdlStarted = false;
    bool _gles = false;
    Vec2 _drawable{0};
    Vec2 _ratio{1};
    std::unordered_map<SDL_FingerID, int> _fingers;
    // Starts at 1 to stay clear of the mouse's pointer, and only counts up, so numbers are not
    // handed out again.
    int _nextFinger = 1;
};

} // namespace

// WebApplication.cpp defines this same function, so a program links one of the two.
std::unique_ptr<Application> CreateWindowedApplication() {
    return std::make_unique<SdlApplication>();
}

} // namespace engine
