#pragma once

#include <functional>

namespace Platform {
class Object;
}

namespace Quillora::GamePlay {

// Hurries through lines the player has read in an earlier play: while on, a plain step whose
// line is already known shows its whole text at once and is left a moment later. It switches
// itself off at the first unread line, a choice or an input (and on a tap), and stays off until
// switched on again. Timed on the scheduler under the owner, like auto-advance.
class SkipMode {
public:
    // Long enough for a frame of each line to show, short enough to feel like hurrying.
    static constexpr float STEP_DELAY = 0.05f;
    static constexpr float RETRY_DELAY = 0.05f;
    static constexpr const char* INVOKE_SKIP = "SkipAhead";

    // `advance` goes on from the step and answers false when it cannot be left yet.
    void Attach(Platform::Object* owner, std::function<bool()> advance);

    void SetActive(bool on);
    bool Active() const { return active_; }

    // A step appears: whether skipping goes through it. Anything but a plain step with a line
    // read before switches skipping off.
    bool OnStepShown(bool plainStep, bool readBefore);
    // The step hurried through has its whole line on screen: leave it shortly.
    void OnLineShown();
    void Cancel();
    bool Pending() const;

private:
    void Schedule(float delay);

    Platform::Object* owner_ = nullptr;
    std::function<bool()> advance_;
    bool active_ = false;
};

}  // namespace Quillora::GamePlay
