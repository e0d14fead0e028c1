#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace Platform {

// A timeline of tweens and callbacks, played as one tween. The sequence owns the tweens put
// in it; they are driven only by it. Endless loops of a nested tween count as one loop.
// Incremental loops of a sequence restart like Restart loops.
class SequenceTween : public Tween {
public:
    SequenceTween() { ease = Ease::Linear; }

    double LoopDuration() const override { return duration_; }
    bool TargetsAlive() const override;

    // All return false (and change nothing) once the sequence has started, or when the
    // tween already runs elsewhere (started, or in another sequence).
    bool Append(std::shared_ptr<Tween> t);
    bool Join(std::shared_ptr<Tween> t);
    bool Insert(double atTime, std::shared_ptr<Tween> t);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);
    bool AppendCallback(std::function<void()> fn);
    bool InsertCallback(double atTime, std::function<void()> fn);

protected:
    void Startup() override;
    void Apply(double loopTime, long long loopIndex) override;
    // Puts every started tween back to its start, latest first, without callbacks.
    void Rewind() override;
    void OnEnded(bool silently) override;

private:
    struct Item {
        std::shared_ptr<Tween> tween;  // or a callback
        std::function<void()> callback;
        double start = 0;
        double Span() const;
    };
    bool CanAdd(const std::shared_ptr<Tween>& t) const;
    void Place(double at, std::shared_ptr<Tween> t);
    // Plays the timeline of one loop from `from` to `to` (either direction).
    void Advance(double from, double to);
    void Step(double from, double to);
    void RewindChildren();
    bool Reversed(long long loopIndex) const { return loopType == LoopType::Yoyo && (loopIndex % 2) == 1; }

    // Stands before 0 on the timeline, so that callbacks at 0 fire on the way in.
    static constexpr double kBeforeStart = -1;

    std::vector<Item> items_;
    double duration_ = 0;
    double lastStart_ = 0;
    long long prevLoop_ = -1;
    double prevTime_ = kBeforeStart;
};

}  // namespace Platform
