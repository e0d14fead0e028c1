#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Quillora::Social {

// A typed event of the social components: listeners in subscription order, each removable by
// the id it got. Raising copies the list first, so a listener may unsubscribe itself.
template <class... Args>
class Listeners {
public:
    using Id = std::uint64_t;

    Id Subscribe(std::function<void(Args...)> fn) {
        items_.push_back({++last_, std::move(fn)});
        return last_;
    }
    void Unsubscribe(Id id) {
        std::erase_if(items_, [id](const auto& item) { return item.first == id; });
    }
    bool Empty() const { return items_.empty(); }
    void Raise(Args... args) const {
        auto copy = items_;
        for (auto& item : copy)
            if (item.second) item.second(args...);
    }
    void Clear() { items_.clear(); }

private:
    std::vector<std::pair<Id, std::function<void(Args...)>>> items_;
    Id last_ = 0;
};

}  // namespace Quillora::Social
