/*
 * Plays child tweens, intervals and callbacks along one timeline. The adding methods record start
 * times and grow duration_, and refuse once the sequence has started or been killed. Startup sorts
 * the items; after that Apply moves from the last position to the new one through Advance, which
 * cuts the way into stops, and Step, which drives the children and fires callbacks. prevLoop_ and
 * prevTime_ hold where the last move ended and must stay in line with the children's state.
 */
#include "platform/tween/SequenceTween.h"

#include <algorithm>

namespace Platform {

double SequenceTween::Item::Span() const {
    if (!tween) return 0;
    // Counts one pass of an endless tween, which keeps the timeline finite.
    if (tween->loops < 0) return tween->delay + tween->LoopDuration();
    return tween->TotalDuration();
}

// An explicit target decides alone; without one, a single child with a live target is enough.
bool SequenceTween::TargetsAlive() const {
    if (hasTarget) return static_cast<bool>(target);
    bool anyTween = false;
    for (const auto& it : items_) {
        if (!it.tween) continue;
        anyTween = true;
        if (it.tween->TargetsAlive()) return true;
    }
    // A sequence of callbacks and intervals only has nothing that can die.
    return !anyTween;
}

// A tween that already has a parent is refused, so two timelines cannot drive the same child.
bool SequenceTween::CanAdd(const std::shared_ptr<Tween>& t) const {
    return !started && !killed && t && t.get() != this && !t->started && !t->killed && !t->parent;
}

void SequenceTween::Place(double at, std::shared_ptr<Tween> t) {
    if (at < 0) at = 0;
    t->parent = this;
    // An endless tween would make the sequence endless: it plays once inside it.
    if (t->loops < 0) t->loops = 1;
    Item item{std::move(t), {}, at};
    // A shorter joined tween does not shrink the timeline: 0.4 s placed at 0 beside a 1 s tween
    // leaves 1.
    duration_ = std::max(duration_, at + item.Span());
    lastStart_ = at;
    items_.push_back(std::move(item));
}

bool SequenceTween::Append(std::shared_ptr<Tween> t) {
    if (!CanAdd(t)) return false;
    Place(duration_, std::move(t));
    return true;
}

bool SequenceTween::Join(std::shared_ptr<Tween> t) {
    if (!CanAdd(t)) return false;
    Place(lastStart_, std::move(t));
    return true;
}

bool SequenceTween::Insert(double atTime, std::shared_ptr<Tween> t) {
    if (!CanAdd(t)) return false;
    Place(atTime, std::move(t));
    return true;
}

bool SequenceTween::AppendInterval(double seconds) {
    if (started || killed || seconds < 0) return false;
    // A Join right after this starts together with the interval, not after it.
    lastStart_ = duration_;
    duration_ += seconds;
    return true;
}

bool SequenceTween::PrependInterval(double seconds) {
    if (started || killed || seconds < 0) return false;
    // Everything shifts together so that a later Join still lines up: with 1 s prepended, starts 0
    // and 0.5 become 1 and 1.5.
    for (auto& it : items_) it.start += seconds;
    duration_ += seconds;
    lastStart_ += seconds;
    return true;
}

bool SequenceTween::AppendCallback(std::function<void()> fn) {
    if (started || killed || !fn) return false;
    lastStart_ = duration_;
    items_.push_back({nullptr, std::move(fn), duration_});
    return true;
}

bool SequenceTween::InsertCallback(double atTime, std::function<void()> fn) {
    if (started || killed || !fn) return false;
    if (atTime < 0) atTime = 0;
    duration_ = std::max(duration_, atTime);
    items_.push_back({nullptr, std::move(fn), atTime});
    return true;
}

void SequenceTween::Startup() {
    // Timeline order; items at the same time keep the order they were added in.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
    prevLoop_ = -1;
    prevTime_ = kBeforeStart;
}

void SequenceTween::Apply(double loopTime, long long loopIndex) {
    // Keep ourselves alive through callbacks that may kill us and drop the manager's reference.
    auto self = shared_from_this();
    if (prevLoop_ < 0) {
        prevLoop_ = 0;
        prevTime_ = kBeforeStart;
    }
    if (loopIndex < prevLoop_) prevLoop_ = loopIndex;  // driven backwards by an outer sequence
    // Finish the loops that were crossed before entering the current one. With duration 2, going
    // from 1.5 in loop 0 to 0.5 in loop 1 first plays 1.5 to 2, then rewinds and plays up to 0.5;
    // a yoyo instead turns at 2 and runs back to 1.5.
    while (prevLoop_ < loopIndex) {
        const bool rev = Reversed(prevLoop_);
        Advance(prevTime_, rev ? 0 : duration_);
        if (killed) return;
        ++prevLoop_;
        if (loopType == LoopType::Yoyo) {
            prevTime_ = rev ? 0 : duration_;
        } else {
            RewindChildren();
            prevTime_ = kBeforeStart;
        }
    }
    const double tl = Reversed(loopIndex) ? duration_ - loopTime : loopTime;
    Advance(prevTime_, tl);
    prevTime_ = tl;
}

void SequenceTween::Advance(double from, double to) {
    if (to == from) return;
    // Stop at every start, end and callback on the way, so that a long step fires what it
    // crosses in timeline order (a tween ending at 0.75 before one ending at 1.0).
    std::vector<double> stops;
    const double lo = std::min(from, to), hi = std::max(from, to);
    auto add = [&](double x) {
        if (x > lo && x < hi) stops.push_back(x);
    };
    for (const auto& it : items_) {
        add(it.start);
        if (it.tween) add(it.start + it.Span());
    }
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    if (to < from) std::reverse(stops.begin(), stops.end());
    stops.push_back(to);
    double at = from;
    for (double next : stops) {
        Step(at, next);
        if (killed) return;
        at = next;
    }
}

void SequenceTween::Step(double from, double to) {
    // A callback fires when its time lies after from and no later than to, so stepping 0.5 to 1
    // and then 1 to 1.5 fires one at 1 a single time.
    if (to > from) {
        for (size_t i = 0; i < items_.size() && !killed; ++i) {
            Item& it = items_[i];
            if (it.tween) {
                if (it.tween->killed || !it.tween->TargetsAlive()) continue;
                const double s = it.start, span = it.Span();
                // Capped at the span so the child lands on its end; once from has reached that
                // end, the child is left alone.
                if (to >= s && from < s + span) it.tween->Goto(std::min(to - s, span));
            } else if (from < it.start && it.start <= to) {
                auto fn = it.callback;  // a copy: the callback may end the sequence
                fn();
            }
        }
    } else {
        // Going backwards visits the items in reverse, so where children share a value the earlier
        // one writes last.
        for (size_t i = items_.size(); i-- > 0 && !killed;) {
            Item& it = items_[i];
            if (it.tween) {
                if (it.tween->killed || !it.tween->TargetsAlive()) continue;
                const double s = it.start, span = it.Span();
                if (to < s + span && from > s) it.tween->Goto(std::max(to - s, 0.0));
            } else if (to <= it.start && it.start < from) {
                auto fn = it.callback;
                fn();
            }
        }
    }
}

void SequenceTween::RewindChildren() {
    for (size_t i = items_.size(); i-- > 0;) {
        auto& t = items_[i].tween;
        if (t && !t->killed && t->TargetsAlive()) t->Rewind();
    }
}

void SequenceTween::Rewind() {
    if (!started) return;
    RewindChildren();
    // The same markers as Startup sets, so the next Apply plays from the beginning.
    prevLoop_ = -1;
    prevTime_ = kBeforeStart;
    completed = false;
    currentLoop_ = 0;
    position = 0;
}

// Children end together with the sequence; silently selects Drop for them in place of Kill(false).
void SequenceTween::OnEnded(bool silently) {
    for (auto& it : items_) {
        if (!it.tween) continue;
        if (silently) it.tween->Drop();
        else it.tween->Kill(false);
    }
}

}  // namespace Platform
