#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Platform {
class Object;
}

namespace Quillora::GamePlay {

// Advances a plain step (one the player would go on from with a tap) by itself once its line
// has finished typing, after a pause long enough to read it: (BASE_DELAY + PER_CHARACTER × the
// line's characters) / speed. It never answers a choice or a typed input. A tap by the player
// switches it off until it is switched on again. Timed on the scheduler under the owner (the
// gameplay screen), so it runs on the virtual clock and stops with the screen.
class AutoAdvance {
public:
    static constexpr float BASE_DELAY = 1.2f;
    static constexpr float PER_CHARACTER = 0.04f;
    static constexpr float MIN_SPEED = 0.25f;
    static constexpr float MAX_SPEED = 4.f;
    // When the step cannot be left yet (its bubbles still fading in, a panel over the play),
    // try again this much later.
    static constexpr float RETRY_DELAY = 0.1f;
    static constexpr const char* INVOKE_ADVANCE = "AutoAdvance";

    // Timed under `owner`; `advance` goes on from the step and answers false when the step
    // cannot be left now.
    void Attach(Platform::Object* owner, std::function<bool()> advance);

    // The reading pause for a line of `characters` (UTF-8 code points) at `speed` (1 = normal).
    static float DelayFor(size_t characters, float speed);
    // Code points of a UTF-8 text.
    static size_t Characters(const std::string& utf8);

    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }
    void SetSpeed(float speed);
    float Speed() const { return speed_; }

    // The step's line has been shown in full. A plain step is advanced after its pause; any other
    // step (a choice, an input, the chapter's end) only cancels what was pending.
    void OnLineShown(bool plainStep, size_t characters);
    // A new step begins: nothing pending from the last one.
    void Cancel();
    // The player tapped: stop and stay off.
    void Pause();
    bool Pending() const;

private:
    void Schedule(float delay);

    Platform::Object* owner_ = nullptr;
    std::function<bool()> advance_;
    bool enabled_ = false;
    float speed_ = 1.f;
};

}  // namespace Quillora::GamePlay
