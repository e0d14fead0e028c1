/*
 * Keeps the list of top-level tweens and advances them once per Tick. New tweens and sequences are
 * appended to the list, and killing one only marks it. Compact later erases the marked entries,
 * along with tweens that a sequence has taken over, but not while a Tick is running. Callbacks may
 * therefore create or kill tweens freely, because loops that can fire them walk a copy of the
 * list.
 */
#include "platform/tween/TweenManager.h"
#include "platform/engine/EngineServices.h"

#include <algorithm>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/tween/PropertyTween.h"
#include "platform/tween/SequenceTween.h"

namespace Platform {
namespace {

// The default ease is copied at creation, so a later SetDefaultEase leaves existing tweens as they
// are.
template <class T>
TweenHandle MakeProperty(TweenManager& m, Object* target, std::function<T()> getter, std::function<void(T)> setter,
                         T endValue, float duration) {
    auto t = std::make_shared<PropertyTween<T>>(std::move(getter), std::move(setter), endValue, duration);
    t->ease = m.defaultEase();
    return m.Add(std::move(t), target);
}

}  // namespace

TweenManager& TweenManager::Instance() { return EngineServices::Get().tweens; }

// Overwrites any target set on the tween before. The list keeps the owning reference; the returned
// handle holds a weak one.
TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween, Object* target) {
    if (!tween) return {};
    tween->target = Handle<Object>(target);
    tween->hasTarget = target != nullptr;
    tweens_.push_back(tween);
    return TweenHandle(std::move(tween));
}

TweenHandle TweenManager::To(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                             float endValue, float duration) {
    return MakeProperty<float>(*this, target, std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle TweenManager::To(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                             Vector2 endValue, float duration) {
    return MakeProperty<Vector2>(*this, target, std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle TweenManager::To(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                             Vector3 endValue, float duration) {
    return MakeProperty<Vector3>(*this, target, std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle TweenManager::To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                             Color endValue, float duration) {
    return MakeProperty<Color>(*this, target, std::move(getter), std::move(setter), endValue, duration);
}

// A sequence starts without a target, so Kill(target) finds it only after SetTarget. It is
// registered at once, and if still empty at its first Tick it has length 0 and completes there.
Sequence TweenManager::NewSequence() {
    auto s = std::make_shared<SequenceTween>();
    tweens_.push_back(s);
    return Sequence(std::move(s));
}

void TweenManager::Tick(double deltaTime) {
    // A callback that calls Tick would otherwise advance tweens twice and clear the flag under the
    // outer loop.
    if (ticking_) return;
    ticking_ = true;
    if (deltaTime < 0) deltaTime = 0;
    // A snapshot: tweens made by callbacks wait for the next Tick; tweens killed by callbacks
    // are skipped, and the snapshot keeps them alive until we are done with them.
    const auto snapshot = tweens_;
    for (const auto& t : snapshot) {
        // Tested right before each tween's turn, as an earlier callback in this same Tick may have
        // killed, paused or nested it.
        if (t->killed || t->parent || t->paused) continue;
        if (!t->TargetsAlive()) {
            t->Drop();
            continue;
        }
        // Goto fires onComplete when the end is reached; the Kill after it then fires onKill and
        // marks the tween for removal. A delta of 0 still runs this, so a zero-length tween
        // without delay ends even then.
        t->Goto(t->position + deltaTime);
        if (t->completed && !t->killed) t->Kill(false);
    }
    // Must be cleared first, or Compact would return without erasing.
    ticking_ = false;
    Compact();
}

// For a nested tween this gives up only the manager's reference.
void TweenManager::Compact() {
    if (ticking_) return;
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->killed || t->parent; });
}

// The component rule works one way: a GameObject matches tweens of its components, but a component
// does not match tweens of its GameObject. Nested tweens match nothing, since their sequence
// controls them.
bool TweenManager::Matches(const Tween& t, const Object* target) const {
    if (t.killed || t.parent || !t.hasTarget || !target) return false;
    const Object* own = t.target.Get();
    if (!own) return false;
    if (own == target) return true;
    // A tween of a component counts as one of its game object.
    if (auto* c = dynamic_cast<const Component*>(own)) return c->gameObject() == target;
    return false;
}

int TweenManager::Kill(Object* target, bool complete) {
    if (!target) return 0;
    // Matches are collected first, because Kill runs callbacks that may grow or compact the list
    // during the walk. A match already ended by an earlier callback is still counted, and killing
    // it again does nothing.
    std::vector<std::shared_ptr<Tween>> hit;
    for (const auto& t : tweens_)
        if (Matches(*t, target)) hit.push_back(t);
    for (const auto& t : hit) t->Kill(complete);
    Compact();
    return static_cast<int>(hit.size());
}

// Tweens created by onKill callbacks are not in the copy and keep running.
void TweenManager::KillAll() {
    const auto all = tweens_;
    for (const auto& t : all)
        if (!t->parent) t->Kill(false);
    Compact();
}

// Counts only tweens whose state changes, so a second call in a row returns 0. No callback fires,
// so the list is walked directly.
int TweenManager::Pause(Object* target) {
    int n = 0;
    for (const auto& t : tweens_)
        if (Matches(*t, target) && !t->paused) {
            t->paused = true;
            ++n;
        }
    return n;
}

int TweenManager::Play(Object* target) {
    int n = 0;
    for (const auto& t : tweens_)
        if (Matches(*t, target) && t->paused) {
            t->paused = false;
            ++n;
        }
    return n;
}

bool TweenManager::IsTweening(Object* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) { return Matches(*t, target); });
}

// A tween waiting out its delay counts, as time must pass for it; a paused one does not.
bool TweenManager::HasActiveTweens() const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [](const auto& t) { return !t->killed && !t->parent && !t->paused && t->TargetsAlive(); });
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed && !t->parent; }));
}

// Dropping marks each tween killed, so a Tick still walking its snapshot skips the rest.
void TweenManager::Reset() {
    for (const auto& t : tweens_) t->Drop();
    tweens_.clear();
}

}  // namespace Platform
