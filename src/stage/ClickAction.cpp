#include "stage/ClickAction.h"

namespace Quillora::Helpers {

int ClickAction::Subscribe(Callback fn) {
    auto next = std::make_shared<std::vector<Entry>>(*onClicked_);
    const int id = nextId_++;
    next->push_back({id, std::move(fn)});
    onClicked_ = std::move(next);
    return id;
}

void ClickAction::Unsubscribe(int id) {
    auto next = std::make_shared<std::vector<Entry>>(*onClicked_);
    std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
    onClicked_ = std::move(next);
}

void ClickAction::Raise() {
    // The list as it was when the click came, even if a callback changes the subscriptions.
    const auto list = onClicked_;
    for (const Entry& e : *list)
        if (e.fn) e.fn();
}

void ClickAction::OnPointerClick(const Platform::PointerEventData& /*e*/) { Raise(); }

}  // namespace Quillora::Helpers
