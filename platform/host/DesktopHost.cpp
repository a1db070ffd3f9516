#include "platform/host/DesktopHost.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/base/Log.h"
#include "platform/base/Memory.h"
#include "platform/audio/Audio.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/UIScreen.h"

namespace {

/// Desktop device settings: screen saver and frame pacing live in the host.
class DesktopDeviceBackend : public DeviceBackend {
public:
    void ApplyScreenNeverSleeps(bool neverSleeps) override {
        if (neverSleeps) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
    void Vibrate(int milliseconds) override { Log::Debug("desktop: vibration of " + std::to_string(milliseconds) + " ms"); }
};

}  // namespace

// The renderer and the UI both learn the window's size in pixels (desktop windows have no insets).
static void ReportWindowSize(int width, int height) {
    Screen::SetWindowSize(width, height);
    UIScreen::SetWindowSize(Vec2(static_cast<float>(width), static_cast<float>(height)));
}

struct DesktopHost::Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
};

DesktopHost::DesktopHost(Engine& engine, LaunchOptions options)
    : engine_(engine), options_(std::move(options)), window_(std::make_unique<Window>()) {
    Memory::ReturnLargeBlocksWhenFreed();  // before the first picture, mesh or sound is loaded
    Memory::KeepHeapTopBetweenFrames();
    width_ = options_.width;
    height_ = options_.height;
    ReportWindowSize(width_, height_);
}

DesktopHost::~DesktopHost() {
    Audio::CloseDevice();
    renderer_.reset();  // GPU objects go while the context still exists
    if (window_->context) SDL_GL_DeleteContext(window_->context);
    if (window_->window) SDL_DestroyWindow(window_->window);
    if (window_->sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool DesktopHost::Open() {
    if (options_.headless) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    window_->sdlStarted = true;
    if (options_.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // A stencil shares the depth's four bytes a pixel; the renderer draws the portal's view
    // through it. Without one (a display that has none), the view goes through a texture.
    for (int stencilBits : {8, 0}) {
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencilBits);
        window_->window = SDL_CreateWindow("Downhill Rush", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           options_.width, options_.height,
                                           SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_->window) window_->context = SDL_GL_CreateContext(window_->window);
        if (window_->context || stencilBits == 0) break;
        if (window_->window) SDL_DestroyWindow(window_->window);
        window_->window = nullptr;
    }
    if (!window_->window) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    if (!window_->context) {
        Log::Error(std::string("cannot create the GL context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // we pace frames ourselves to the target frame rate
    SDL_GL_GetDrawableSize(window_->window, &width_, &height_);
    ReportWindowSize(width_, height_);
    Log::Info(std::string("GL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    renderer_ = std::make_unique<GLRenderer>(engine_);
    engine_.device().SetBackend(std::make_unique<DesktopDeviceBackend>());
    Audio::OpenDevice();  // never fails the game: at worst it plays into a silent driver
    return true;
}

void DesktopHost::PumpEvents(bool& running) {
    InputState& input = engine_.input();
    SDL_Event e;
    auto toPointer = [this](int x, int y) {
        // SDL counts from the top-left in window points; the game wants pixels from the bottom-left.
        int windowW = 1;
        int windowH = 1;
        SDL_GetWindowSize(window_->window, &windowW, &windowH);
        const float sx = static_cast<float>(width_) / static_cast<float>(std::max(windowW, 1));
        const float sy = static_cast<float>(height_) / static_cast<float>(std::max(windowH, 1));
        return Vec2(static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy);
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: running = false; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        SDL_GL_GetDrawableSize(window_->window, &width_, &height_);
                        ReportWindowSize(width_, height_);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: engine_.app().QueueFocus(false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.app().QueueFocus(true); break;
                    case SDL_WINDOWEVENT_MINIMIZED: engine_.app().QueueBackground(true); break;
                    case SDL_WINDOWEVENT_RESTORED: engine_.app().QueueBackground(false); break;
                    default: break;
                }
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) FlushStore();
                break;
            // A phone sends these when another app comes to the front and when the game comes back.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                engine_.app().QueueBackground(true);  // a repeat changes nothing
                FlushStore();
                break;
            case SDL_APP_TERMINATING: FlushStore(); break;
            case SDL_APP_DIDENTERFOREGROUND: engine_.app().QueueBackground(false); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.QueuePointerDown(toPointer(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.QueuePointerUp(toPointer(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) input.QueuePointerMove(toPointer(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                touch_.OnFinger(e, input, width_, height_);
                break;
            case SDL_KEYDOWN: SdlInput::OnKeyDown(e, input); break;
            default: break;
        }
    }
    SdlInput::ReadHeldKeys(input);
}

bool DesktopHost::WriteScreenshot(const std::string& path) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; PNG rows at the top.
    const size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height_; ++y) {
        std::copy_n(pixels.data() + static_cast<size_t>(y) * stride, stride,
                    flipped.data() + static_cast<size_t>(height_ - 1 - y) * stride);
    }
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(path.c_str(), width_, height_, 4, flipped.data(), static_cast<int>(stride))) {
        Log::Error("cannot write the screenshot to " + path);
        return false;
    }
    Log::Info("screenshot written to " + path);
    return true;
}

void DesktopHost::Present() {
    if (!window_->window) return;
    SDL_GL_SwapWindow(window_->window);
    // Unpaced fixed frames (replays, the benchmark) wait until the frame is really
    // drawn: the next one must not start while the GL still works on this one, or
    // frame times would only measure the submission and queued frames pile up.
    if (options_.fixedFrames) glFinish();
}

void DesktopHost::RequestScreenshot(std::string path) { requestedScreenshot_ = std::move(path); }

void DesktopHost::FlushStore() {
    // A phone may end a backgrounded app without another word: whatever the game
    // has set is written out now, before the game even hears it went away.
    if (!PlayerPrefs::Save()) Log::Warning("the stored settings could not be flushed on the way to the background");
}

int DesktopHost::Run() {
    using SteadyClock = std::chrono::steady_clock;
    bool running = true;
    int frame = 0;
    auto last = SteadyClock::now();
    const bool virtualFrames = options_.headless || options_.fixedFrames;
    while (running) {
        double seconds = 1.0 / 60.0;
        auto frameStart = SteadyClock::now();
        if (!options_.headless) {
            PumpEvents(running);
            if (!running) break;
        }
        if (!virtualFrames) {
            seconds = std::chrono::duration<double>(frameStart - last).count();
            // A frame that stalled (a breakpoint, a dragged window) counts as a short one.
            seconds = std::min(seconds, 0.1);
            if (frame == 0) seconds = 1.0 / 60.0;
        }
        last = frameStart;
        engine_.Tick(seconds);
        ++frame;
        if (engine_.device().quitRequested()) running = false;
        const bool lastFrame = options_.frames > 0 && frame >= options_.frames;
        if (!options_.headless) {
            if (lastFrame && !options_.screenshotPath.empty() && !WriteScreenshot(options_.screenshotPath)) return 1;
            if (!requestedScreenshot_.empty()) {
                WriteScreenshot(requestedScreenshot_);
                requestedScreenshot_.clear();
            }
            Present();
            const int fps = engine_.device().targetFrameRate();
            // Frames are paced to the target rate; a screenshot run or a run of fixed
            // frames renders as fast as it can. A backgrounded window idles.
            const bool paced = options_.screenshotPath.empty() && !options_.fixedFrames;
            if (engine_.app().inBackground() && !options_.fixedFrames) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            } else if (fps > 0 && paced) {
                auto target = frameStart + std::chrono::duration_cast<SteadyClock::duration>(
                                               std::chrono::duration<double>(1.0 / fps));
                std::this_thread::sleep_until(target);
            }
        }
        if (lastFrame) running = false;
    }
    return 0;
}
