#pragma once

#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace Platform {

enum class KeyCode {
    None,
    Escape,
    Backspace,
    Return,
    Tab,
    Space,
    Delete,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Shift,
    PageUp,
    V  // reading aloud on or off during play
};

// Device gyroscope. Desktops have none: the rate stays zero, but the game may still switch
// it on and off.
struct Gyroscope {
    bool enabled = false;
    Vector3 rotationRate{};
    Vector3 rotationRateUnbiased{};
    Vector3 gravity{0, -1, 0};
};

// Input state of the current frame, as per-frame checks read it (the Back key is Escape on
// desktop). The platform's event pump and the automation feed it; the Feed calls also pass
// taps, wheel turns, typed text, Backspace, Enter and Tab on to the event system. An Enter the
// focused text field takes is used up: per-frame checks do not see it go down.
class Input {
public:
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKey(KeyCode key);      // held
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool backKeyPressed() { return GetKeyDown(KeyCode::Escape); }

    // Marks a key that went down this frame as handled, so later checks this frame skip it
    // (a message box confirmed by Enter does not also advance the story beneath it).
    static void UseKey(KeyCode key);

    static Vector2 mousePosition();
    // Wheel turned this frame, in notches; y > 0 away from the player (scrolls up).
    static Vector2 mouseScrollDelta();
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    // Text typed this frame, UTF-8.
    static const std::string& inputString();
    static Gyroscope& gyro();

    // Start of a frame: forgets what happened during the previous one.
    static void BeginFrame();
    static void FeedKeyDown(KeyCode key);
    static void FeedKeyUp(KeyCode key);
    static void FeedText(std::string_view utf8);
    static void FeedPointerDown(Vector2 px);
    static void FeedPointerMove(Vector2 px);
    static void FeedPointerUp(Vector2 px);
    // A wheel turn over `px`: `notches` as mouseScrollDelta counts them.
    static void FeedScroll(Vector2 px, Vector2 notches);
    // Clears everything (tests).
    static void Reset();
};

}  // namespace Platform
