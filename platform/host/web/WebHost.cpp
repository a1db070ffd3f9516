/*
 * Drives the engine inside a browser page, where each frame is a callback and no loop may block.
 * Open hooks the page's events and, unless headless, sets up the canvas, GL context, renderer and
 * sound; Run registers the frame callback and returns. Each frame works out its time step, queues
 * input, ticks the engine and checks whether to end. Page events come in between frames and flush
 * the stored settings until gameEnded_ is set. The callbacks hold the host's address, so it must
 * outlive them.
 */
#include "platform/host/web/WebHost.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/data/ContentPacks.h"
#include "platform/data/KeyValueStore.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/host/web/WebPage.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UIScreen.h"

namespace {

// Only vibration is passed to the page; the other settings keep the base class's empty calls.
class WebDeviceBackend : public DeviceBackend {
public:
    void Vibrate(int milliseconds) override { WebPage::Vibrate(milliseconds); }
};

// Screen and UIScreen each keep their own copy of the size, so size changes go through here to
// keep the two equal.
void ReportWindowSize(int width, int height) {
    Screen::SetWindowSize(width, height);
    UIScreen::SetWindowSize(Vec2(static_cast<float>(width), static_cast<float>(height)));
}

/// How long after a touch the browser's own mouse events for it are ignored.
constexpr double kTouchMouseMs = 800.0;

}  // namespace

struct WebHost::Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
};

WebHost::WebHost(Engine& engine, LaunchOptions options)
    : engine_(engine), options_(std::move(options)), window_(std::make_unique<Window>()) {
    width_ = options_.width;
    height_ = options_.height;
    // A headless run never fits a canvas, so the size from the options is the one it keeps.
    ReportWindowSize(width_, height_);
    // The store's file lives on the page's IndexedDB: each write is copied there.
    KeyValueStore::SetWrittenListener([] { WebPage::SyncStore(); });
    ContentPacks::SetDelivery([](const std::string& name) { return WebPage::PackReady(name); });
}

WebHost::~WebHost() {
    // The listeners go first, so no store write or pack request reaches the page during the
    // teardown.
    ContentPacks::SetDelivery(nullptr);
    KeyValueStore::SetWrittenListener(nullptr);
    Audio::CloseDevice();
    // The renderer goes while its GL context still exists, then the context, the window and SDL.
    // The checks let a host whose Open failed halfway be destroyed too.
    renderer_.reset();
    if (window_->context) SDL_GL_DeleteContext(window_->context);
    if (window_->window) SDL_DestroyWindow(window_->window);
    if (window_->sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WebHost::Open() {
    // The page's own events: hidden and shown, closing. Headless runs hear them too.
    emscripten_set_visibilitychange_callback(this, false, [](int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        static_cast<WebHost*>(self)->PageHidden(e->hidden != 0);
        return EM_FALSE;
    });
    emscripten_set_beforeunload_callback(this, [](int, const void*, void* self) -> const char* {
        static_cast<WebHost*>(self)->PageClosing();
        return nullptr;
    });
    // Headless runs stop here: no window, renderer, device backend or sound, but the page
    // callbacks above stay registered.
    if (options_.headless) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    // Set only after SDL has started, so the destructor shuts down just what was started.
    window_->sdlStarted = true;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both. An ES 3.0 context is WebGL 2 in the browser.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the portal's view is drawn in place through it
    window_->window = SDL_CreateWindow("Downhill Rush", 0, 0, WebPage::CssWidth(), WebPage::CssHeight(),
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window_->window) {
        Log::Error(std::string("cannot open the canvas: ") + SDL_GetError());
        return false;
    }
    window_->context = SDL_GL_CreateContext(window_->window);
    if (!window_->context) {
        Log::Error(std::string("cannot create the WebGL 2 context: ") + SDL_GetError());
        return false;
    }
    // Replaces the size from the options with the real drawable size before the renderer is
    // created.
    FitCanvas();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false,
                                   [](int, const EmscriptenUiEvent*, void* self) {
                                       static_cast<WebHost*>(self)->FitCanvas();
                                       return EM_FALSE;
                                   });
    Log::Info(std::string("GL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Needs the GL context created above, which SDL has made current.
    renderer_ = std::make_unique<GLRenderer>(engine_);
    // SetBackend also applies the settings made before the window opened.
    engine_.device().SetBackend(std::make_unique<WebDeviceBackend>());
    // The browser keeps the sound suspended until the first touch or click, then resumes it.
    Audio::OpenDevice();
    return true;
}

void WebHost::FitCanvas() {
    if (!window_->window) return;
    // Portrait: the whole page on a phone; on a wide desktop window, a phone's shape.
    int cssW = WebPage::CssWidth();
    const int cssH = WebPage::CssHeight();
    // A page 1600 wide and 900 high gives 900 * 9 / 16 = 506.25, so 506. A square page keeps its
    // full width, and the lower limit of 1 keeps the width from becoming 0.
    if (cssW > cssH) cssW = std::max(1, static_cast<int>(std::lround(cssH * 9.0 / 16.0)));
    SDL_SetWindowSize(window_->window, cssW, cssH);  // the canvas gets cssW x cssH times the pixel ratio
    // The drawable size is in real pixels and can be larger than the CSS size on a dense screen;
    // width_ and height_ hold the real pixels.
    SDL_GL_GetDrawableSize(window_->window, &width_, &height_);
    ReportWindowSize(width_, height_);
    Log::Info("canvas " + std::to_string(width_) + "x" + std::to_string(height_) + " pixels (" + std::to_string(cssW) +
              "x" + std::to_string(cssH) + " at pixel ratio " + std::to_string(WebPage::PixelRatio()).substr(0, 4) + ")");
}

void WebHost::PumpEvents() {
    InputState& input = engine_.input();
    const double now = emscripten_get_now();
    // Scales window coordinates to drawable pixels and flips y to grow upwards. With a 540x960
    // window and a 1080x1920 drawable, (100, 200) becomes (200, 1920 - 400) = (200, 1520).
    auto toPointer = [this](int x, int y) {
        int windowW = 1;
        int windowH = 1;
        SDL_GetWindowSize(window_->window, &windowW, &windowH);
        const float sx = static_cast<float>(width_) / static_cast<float>(std::max(windowW, 1));
        const float sy = static_cast<float>(height_) / static_cast<float>(std::max(windowH, 1));
        return Vec2(static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy);
    };
    // Browsers repeat a touch as mouse events, which would press twice. After a touch at 1000 ms
    // the mouse counts again only past 1800 ms, and not while a finger is down. The
    // SDL_TOUCH_MOUSEID tests below drop the copies SDL makes itself.
    const bool mouseAllowed = now - lastTouchMs_ > kTouchMouseMs && !touch_.fingerDown();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.app().QueueFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.app().QueueFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    SDL_GL_GetDrawableSize(window_->window, &width_, &height_);
                    ReportWindowSize(width_, height_);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (mouseAllowed && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.QueuePointerDown(toPointer(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (mouseAllowed && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.QueuePointerUp(toPointer(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (mouseAllowed && e.motion.which != SDL_TOUCH_MOUSEID)
                    input.QueuePointerMove(toPointer(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                // Noted for every finger, including those OnFinger ignores, since the browser may
                // send mouse events for them too.
                lastTouchMs_ = now;
                touch_.OnFinger(e, input, width_, height_);
                break;
            case SDL_KEYDOWN: SdlInput::OnKeyDown(e, input); break;
            default: break;
        }
    }
    // Read after the polling, so the key state includes the events just handled.
    SdlInput::ReadHeldKeys(input);
}

void WebHost::RequestScreenshot(std::string path) {
    Log::Info("no screenshot on the web (" + path + "); the page's own capture takes pictures");
}

void WebHost::FlushStore() {
    // A failed save is only logged, and the copy to the page's storage is still started.
    if (!PlayerPrefs::Save()) Log::Warning("the stored settings could not be flushed on the way to the background");
    WebPage::SyncStore();  // also when nothing was pending: the last copy may still be under way
}

void WebHost::PageHidden(bool hidden) {
    // Repeated reports of the same state are dropped, so the engine gets one background change for
    // each real one.
    if (hidden == hidden_ || gameEnded_) return;
    hidden_ = hidden;
    engine_.app().QueueBackground(hidden);
    if (hidden) {
        // A hidden page gets no more frames, and a phone may end it without another
        // word: what the game has set is written out now.
        FlushStore();
        Log::Info("page hidden: the game is in the background, the stored settings flushed");
    } else {
        Log::Info("page shown again");
    }
}

void WebHost::PageClosing() {
    // hidden_ is not consulted, so a page that was hidden first is flushed once more on closing.
    if (gameEnded_) return;
    engine_.app().QueueBackground(true);
    FlushStore();
    Log::Info("page closing: the stored settings flushed");
}

// Emscripten takes a plain function pointer, so the host travels as the argument.
void WebHost::FrameThunk(void* self) { static_cast<WebHost*>(self)->Frame(); }

void WebHost::Frame() {
    if (!running_) return;
    const double now = emscripten_get_now();
    // Virtual frames keep this fixed step, which makes them independent of the clock. So does a
    // frame with frame_ at 0, which has no earlier frame to measure from.
    double seconds = 1.0 / 60.0;
    const bool virtualFrames = options_.headless || options_.fixedFrames;
    // A 3 s pause, as after a hidden page, counts as 0.1 s, so the game does not leap ahead; a
    // clock running backwards counts as 0.
    if (!virtualFrames && frame_ > 0) seconds = std::clamp((now - lastFrameMs_) / 1000.0, 0.0, 0.1);
    lastFrameMs_ = now;
    // Events are queued before the tick so that this frame can already act on them.
    if (!options_.headless) PumpEvents();
    engine_.Tick(seconds);
    ++frame_;
    // Tested after the count goes up, so a limit of 3 is met when frame_ reaches 3. The default of
    // -1 never matches.
    const bool lastFrame = options_.frames > 0 && frame_ >= options_.frames;
    if (engine_.device().quitRequested() || lastFrame) {
        running_ = false;
        // Set before ended_ runs, because page events can still arrive afterwards and must leave
        // the store alone.
        gameEnded_ = true;  // the game closes its store: nothing more to flush
        emscripten_cancel_main_loop();
        if (ended_) ended_(0);
    }
}

// Returns at once, so the host must stay alive after the caller has finished; the exit code
// arrives later through ended.
void WebHost::Run(std::function<void(int)> ended) {
    ended_ = std::move(ended);
    // Frame does nothing until this is set, so it comes before the loop is registered.
    running_ = true;
    lastFrameMs_ = emscripten_get_now();
    // The browser calls the frame on each animation frame; headless runs go as fast as
    // it lets them. Returning from here leaves the program running.
    emscripten_set_main_loop_arg(&WebHost::FrameThunk, this, 0, 0);
    // The timing can only be changed once a main loop exists, so this follows the registration.
    if (options_.headless) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}
