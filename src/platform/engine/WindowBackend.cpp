/*
 * Picks a renderer when the window is opened, then turns queued SDL events into one plain record
 * for each poll. Creation starts SDL video if needed, fits the requested size to the display, and
 * tries GL or goes to the CPU surface renderer according to the probe. It also turns on the text
 * input that Poll collects, so it comes before polling, and Shutdown ends both. No state is kept
 * here between calls: windows, the event queue and the mouse position all live in SDL.
 */
#include "platform/engine/WindowBackend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/AccelerationTable.h"
#include "platform/render/GlProbe.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/WindowSurfaceRenderer.h"

namespace Platform {

namespace {

// Keys the game reads beyond Back, Backspace and Enter.
KeyCode DesktopKey(SDL_Keycode sym) {
    // None tells Poll to drop the key, so a new key needs a case here before it can reach the
    // game.
    switch (sym) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_v:
            return KeyCode::V;
        default:
            return KeyCode::None;
    }
}

void ToggleFullScreen(SDL_Window* window) {
    if (!window) return;
    // SDL's desktop-fullscreen value includes the plain fullscreen bit, so either kind of full
    // screen counts as full and goes back to a window.
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

std::unique_ptr<Renderer> WindowBackend::CreateWindowRenderer(const std::string& title, int width, int height,
                                                              std::string& error) {
    // A GL driver that rasterises on the CPU costs several times our own renderer per frame.
    // Probed before our own display connection opens (the probe runs in a child process);
    // our video starts while the child loads its GL driver.
    GlProbe::Pending pending = GlProbe::Start();
    // The probe has already started, so the failure path must finish it too before returning.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        (void)GlProbe::Finish(pending);
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // The first window fits the display's usable area (a 720×1280 window is taller than a
    // 1080-line screen with its panels): shrink it, keeping its shape.
    {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // Room for the window's title bar and borders.
            const double scale = std::min({1.0, (usable.h - 48) / double(height), (usable.w - 16) / double(width)});
            // For 720×1280 in a usable area of 1920×1008, the height gives 960 / 1280 = 0.75 and
            // the window becomes 540×960. An area too small even for the borders gives a scale of
            // zero or less, and the requested size is kept.
            if (scale < 1.0 && scale > 0.0) {
                width = std::max(1, static_cast<int>(width * scale));
                height = std::max(1, static_cast<int>(height * scale));
            }
        }
    }
    const AccelerationTable::Probe probe = GlProbe::Finish(pending);
    const AccelerationTable::Choice choice = AccelerationTable::Decide(probe);
    LogInfo(std::string("renderer: ") + AccelerationTable::Name(choice) + " (GL: " +
            (probe.glAvailable      ? probe.glRenderer
             : probe.forced.empty() ? "none"
                                    : "not probed, forced") +
            ")");
    std::unique_ptr<Renderer> r;
    if (choice == AccelerationTable::Choice::Gl) r = SdlRenderer::Create(title, width, height, &error);
    // Reached when GL was not chosen and also when creating the GL renderer failed, so the caller
    // gets null only if this one fails as well.
    if (!r) r = WindowSurfaceRenderer::Create(title, width, height, {}, &error);
    if (!r) return nullptr;
    SDL_StartTextInput();
    return r;
}

WindowBackend::Events WindowBackend::Poll(Vector2 frameSize) {
    Events ev;
    SDL_Event e;
    SDL_Window* window = nullptr;
    // Scales by the window's current size: in a 360×640 window with a 720×1280 frame, (90, 160)
    // becomes (180, 320). `window` is captured by reference, so each case must set it before
    // calling. With no window or a zero size, the coordinates pass through unscaled, which avoids
    // dividing by zero.
    auto toFrame = [&](int x, int y) -> Vector2 {
        int w = 0, h = 0;
        if (window) SDL_GetWindowSize(window, &w, &h);
        if (w <= 0 || h <= 0) return {static_cast<float>(x), static_cast<float>(y)};
        return {x * frameSize.x / w, y * frameSize.y / h};
    };
    // Entries in each list keep their arrival order, but the order between lists is lost. Several
    // resizes in one poll leave only the last size.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                ev.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    ev.resized = true;
                    ev.width = e.window.data1;
                    ev.height = e.window.data2;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                window = SDL_GetWindowFromID(e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID);
                if (e.type == SDL_MOUSEMOTION) {
                    // Movement without the left button held is dropped, so hovering never produces
                    // a Move.
                    if (!(e.motion.state & SDL_BUTTON_LMASK)) break;
                    ev.pointer.push_back({PointerKind::Move, toFrame(e.motion.x, e.motion.y)});
                } else if (e.button.button == SDL_BUTTON_LEFT) {
                    ev.pointer.push_back({e.type == SDL_MOUSEBUTTONDOWN ? PointerKind::Down : PointerKind::Up,
                                          toFrame(e.button.x, e.button.y)});
                }
                break;
            }
            case SDL_MOUSEWHEEL: {
                window = SDL_GetWindowFromID(e.wheel.windowID);
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                // A flipped wheel reports its values negated, so this turns them back: a flipped y
                // of -1 becomes 1.
                float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                ev.wheel.push_back({toFrame(mx, my), {sign * e.wheel.x, sign * e.wheel.y}});
                break;
            }
            case SDL_KEYUP:
                if (KeyCode k = DesktopKey(e.key.keysym.sym); k != KeyCode::None)
                    ev.keys.push_back({k, false, (e.key.keysym.mod & KMOD_SHIFT) != 0});
                break;
            case SDL_KEYDOWN:
                // F11 and Alt+Enter switch between the window and the whole screen.
                if (e.key.keysym.sym == SDLK_F11 ||
                    ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                     (e.key.keysym.mod & KMOD_ALT))) {
                    // The break stands outside the repeat test, so a held Alt+Enter toggles once
                    // and its repeats never fall through to submit.
                    if (e.key.repeat == 0) ToggleFullScreen(SDL_GetWindowFromID(e.key.windowID));
                    break;
                }
                // Backspace counts key repeats, so holding it keeps deleting. Among the listed
                // keys only Tab repeats; the others report a single press.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) ev.back = true;
                else if (e.key.keysym.sym == SDLK_BACKSPACE) ++ev.backspaces;
                else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                    // A held Enter confirms once.
                    if (e.key.repeat == 0) ev.submit = true;
                } else if (KeyCode k = DesktopKey(e.key.keysym.sym);
                           k != KeyCode::None && (e.key.repeat == 0 || k == KeyCode::Tab))
                    ev.keys.push_back({k, true, (e.key.keysym.mod & KMOD_SHIFT) != 0});
                break;
            case SDL_TEXTINPUT:
                ev.text += e.text.text;
                break;
            default:
                break;
        }
    }
    return ev;
}

void WindowBackend::WaitForEvent(double seconds) {
    // The fraction is cut off: 0.0165 s waits 16 ms, and anything under 1 ms returns at once.
    // Negative values must stop here, because SDL takes a timeout of -1 as waiting without limit.
    int ms = static_cast<int>(seconds * 1000);
    if (ms <= 0) return;
    SDL_WaitEventTimeout(nullptr, ms);
}

void WindowBackend::Shutdown() {
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace Platform
