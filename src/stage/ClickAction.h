#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/PointerEvents.h"

namespace Quillora::Helpers {

// Raises onClicked when its object is clicked. Subscribing swaps in a new list, so a
// callback that subscribes or unsubscribes while the list is raised never sees it half
// changed.
class ClickAction : public Platform::ComponentT<ClickAction>, public Platform::IPointerClickHandler {
public:
    using Callback = std::function<void()>;

    // Returns a number to unsubscribe with.
    int Subscribe(Callback fn);
    void Unsubscribe(int id);
    void Raise();

    void OnPointerClick(const Platform::PointerEventData& e) override;

private:
    struct Entry {
        int id;
        Callback fn;
    };
    std::shared_ptr<const std::vector<Entry>> onClicked_ = std::make_shared<std::vector<Entry>>();
    int nextId_ = 1;
};

}  // namespace Quillora::Helpers
