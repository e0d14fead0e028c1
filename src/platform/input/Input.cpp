/*
 * Keeps one shared input state that per-frame checks read and the Feed calls fill. Except for key
 * releases, Feed calls record the event and may also pass it to the event system. BeginFrame wipes
 * the down and up marks, typed text and wheel turn, so it has to run before a frame's Feed calls;
 * run after them, it would erase input nobody has read yet. Held keys, pointer position and
 * gyroscope carry over.
 */
#include "platform/input/Input.h"

#include <array>

#include "platform/input/EventSystem.h"

namespace Platform {

namespace {
// Sized by the last enumerator: a KeyCode added after V is ignored until this names it instead.
constexpr size_t kKeys = static_cast<size_t>(KeyCode::V) + 1;

struct State {
    std::array<bool, kKeys> held{}, down{}, up{};
    Vector2 pointer{};
    Vector2 scroll{};
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    std::string typed;
    Gyroscope gyro;
};

State& S() {
    static State s;
    return s;
}

// An out-of-range code shares slot 0 with None. Feed calls drop index 0, so that slot stays false.
size_t Index(KeyCode k) { return static_cast<size_t>(k) < kKeys ? static_cast<size_t>(k) : 0; }
}  // namespace

bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::None && S().down[Index(key)]; }
bool Input::GetKey(KeyCode key) { return key != KeyCode::None && S().held[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return key != KeyCode::None && S().up[Index(key)]; }
Vector2 Input::mousePosition() { return S().pointer; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }

void Input::UseKey(KeyCode key) {
    // Only the down mark goes; GetKey still reports the key as held.
    if (key != KeyCode::None) S().down[Index(key)] = false;
}
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pointerDown; }
bool Input::GetMouseButton(int button) { return button == 0 && S().pointerHeld; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().pointerUp; }
const std::string& Input::inputString() { return S().typed; }
Gyroscope& Input::gyro() { return S().gyro; }

void Input::BeginFrame() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.pointerDown = s.pointerUp = false;
    s.typed.clear();
    s.scroll = {};
}

void Input::FeedKeyDown(KeyCode key) {
    State& s = S();
    size_t i = Index(key);
    if (i == 0) return;
    s.down[i] = true;
    s.held[i] = true;
    EventSystem& events = EventSystem::current();
    if (key == KeyCode::Backspace) events.Backspace();
    else if (key == KeyCode::Return && events.focused()) {
        events.Submit();
        s.down[i] = false;
    } else if (key == KeyCode::Tab) events.FocusNext(s.held[Index(KeyCode::Shift)]);
}

void Input::FeedKeyUp(KeyCode key) {
    State& s = S();
    size_t i = Index(key);
    if (i == 0) return;
    s.held[i] = false;
    s.up[i] = true;
}

void Input::FeedText(std::string_view utf8) {
    S().typed.append(utf8);
    EventSystem::current().TypeText(utf8);
}

void Input::FeedPointerDown(Vector2 px) {
    State& s = S();
    s.pointer = px;
    s.pointerHeld = s.pointerDown = true;
    EventSystem::current().PointerDown(px);
}

void Input::FeedPointerMove(Vector2 px) {
    S().pointer = px;
    EventSystem::current().PointerMove(px);
}

void Input::FeedPointerUp(Vector2 px) {
    State& s = S();
    s.pointer = px;
    s.pointerHeld = false;
    s.pointerUp = true;
    EventSystem::current().PointerUp(px);
}

void Input::FeedScroll(Vector2 px, Vector2 notches) {
    State& s = S();
    s.pointer = px;
    // Adds up within a frame: turns of 1 and 2 notches read as 3, though the event system gets
    // them separately.
    s.scroll += notches;
    EventSystem::current().Scroll(px, notches);
}

void Input::Reset() { S() = State{}; }

}  // namespace Platform
