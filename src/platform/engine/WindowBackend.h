#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace Platform {

// The desktop window: creates the windowed renderer and turns SDL events into the
// engine's input (mouse as taps, the wheel, Escape/AC Back as the device Back key, Space,
// arrows and Tab as keys, text input).
class WindowBackend {
public:
    enum class PointerKind { Down, Move, Up };
    struct Pointer {
        PointerKind kind;
        Vector2 pos;  // frame pixels
    };
    struct Events {
        bool quit = false;
        bool resized = false;
        int width = 0, height = 0;
        bool back = false;
        bool submit = false;
        int backspaces = 0;
        std::string text;
        std::vector<Pointer> pointer;
        struct Key {
            KeyCode code;
            bool down;
            bool shift;  // Shift was held (Shift+Tab goes backwards)
        };
        std::vector<Key> keys;
        struct Wheel {
            Vector2 pos;      // frame pixels
            Vector2 notches;  // y > 0 away from the player
        };
        std::vector<Wheel> wheel;
    };

    static std::unique_ptr<Renderer> CreateWindowRenderer(const std::string& title, int width, int height,
                                                          std::string& error);
    // Drains SDL's event queue; `frameSize` maps window coordinates to frame pixels.
    static Events Poll(Vector2 frameSize);
    // Sleeps until an event arrives or `seconds` pass; the event stays queued for Poll.
    static void WaitForEvent(double seconds);
    static void Shutdown();
};

}  // namespace Platform
