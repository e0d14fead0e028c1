#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/tween/TweenHandle.h"

namespace Platform {

class SequenceTween;

// Handle to a timeline of tweens, intervals and callbacks that plays as one tween.
// Build it completely before its first Tick; additions after that are ignored.
//     auto seq = Sequence::Create();
//     seq.Append(Tweens::AnchorPosY(hand, 162, 0.7f).SetEase(Ease::InOutQuart))
//        .Append(Tweens::AnchorPosY(hand, 182, 0.7f).SetEase(Ease::InOutQuart))
//        .SetLoops(-1);
// The tweens put in a sequence belong to it: Kill/Complete/Pause on their own handles are
// ignored; kill or complete the sequence instead.
class Sequence : public TweenHandle {
public:
    Sequence() = default;
    // A new, empty sequence registered with the TweenManager.
    static Sequence Create();

    // At the end of everything added so far.
    Sequence& Append(const TweenHandle& tween);
    // At the same time as the last thing appended, joined or inserted.
    Sequence& Join(const TweenHandle& tween);
    Sequence& Insert(float atTime, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    // Delays everything added so far.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

    // The common settings, returning the sequence so building can go on.
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        TweenHandle::SetLoops(count, type);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        TweenHandle::SetDelay(seconds);
        return *this;
    }
    Sequence& SetTarget(Object* target) {
        TweenHandle::SetTarget(target);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> fn) {
        TweenHandle::OnComplete(std::move(fn));
        return *this;
    }
    Sequence& OnKill(std::function<void()> fn) {
        TweenHandle::OnKill(std::move(fn));
        return *this;
    }

private:
    friend class TweenManager;
    explicit Sequence(std::shared_ptr<Tween> t) : TweenHandle(std::move(t)) {}
    SequenceTween* Seq() const;
};

}  // namespace Platform
