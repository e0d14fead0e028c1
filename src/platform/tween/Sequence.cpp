/*
 * Forwards building calls from a handle to the SequenceTween behind it. On the way, float seconds
 * go through SecondsFromFloat and tween handles are locked into shared pointers. The building
 * calls return the same handle even when nothing was added, so a chain can go on.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/SequenceTween.h"
#include "platform/tween/TweenManager.h"

namespace Platform {

Sequence Sequence::Create() { return TweenManager::Instance().NewSequence(); }

// The cast is unchecked: it relies on this handle holding nothing but a SequenceTween. Null passes
// through for the callers to test.
SequenceTween* Sequence::Seq() const { return static_cast<SequenceTween*>(Get()); }

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (auto* s = Seq()) s->Append(tween.Lock());
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (auto* s = Seq()) s->Join(tween.Lock());
    return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenHandle& tween) {
    if (auto* s = Seq()) s->Insert(SecondsFromFloat(atTime), tween.Lock());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Seq()) s->AppendInterval(SecondsFromFloat(seconds));
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = Seq()) s->PrependInterval(SecondsFromFloat(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = Seq()) s->AppendCallback(std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (auto* s = Seq()) s->InsertCallback(SecondsFromFloat(atTime), std::move(fn));
    return *this;
}

}  // namespace Platform
