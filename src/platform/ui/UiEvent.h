#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Platform {

// A list of listeners called in the order they were added (a button's onClick, a toggle's
// onValueChanged). Invoke works on a copy, so a listener may add or remove listeners, or
// destroy the component that owns the event, while it runs.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& fn : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace Platform
