#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Quillora {

// An application-wide event without arguments. Subscribers are called in the order they
// subscribed; raising works on a snapshot, so a subscriber may unsubscribe itself (or
// others) while it runs, and those removed still finish this round as a delegate list would.
class AppEvent {
public:
    using Id = uint64_t;

    Id Subscribe(std::function<void()> fn) {
        Id id = nextId_++;
        subscribers_.push_back({id, std::move(fn)});
        return id;
    }
    void Unsubscribe(Id id) {
        std::erase_if(subscribers_, [id](const Entry& e) { return e.id == id; });
    }
    void Raise() const {
        auto snapshot = subscribers_;
        for (auto& e : snapshot)
            if (e.fn) e.fn();
    }
    size_t subscriberCount() const { return subscribers_.size(); }
    void Clear() { subscribers_.clear(); }

private:
    struct Entry {
        Id id;
        std::function<void()> fn;
    };
    std::vector<Entry> subscribers_;
    Id nextId_ = 1;
};

}  // namespace Quillora
