/*
 * Shows one calendar entry by writing its name and reward into two text children. Bind has to run
 * before Init, because Init skips a text whose handle is empty.
 */
#include "rewards/CalendarRewardView.h"

#include "platform/ui/Text.h"

namespace Quillora::UI {

void CalendarRewardView::Bind() {
    auto find = [this](const char* path) -> Platform::Text* {
        // A missing child or one without a Text gives a null handle, not an error.
        auto* go = gameObject()->Find(path);
        return go ? go->GetComponent<Platform::Text>() : nullptr;
    };
    txtName = find("Name");
    txtReward = find("Reward");
}

void CalendarRewardView::Init(const std::string& name, int reward) {
    if (txtName) txtName->text = name;
    if (txtReward) txtReward->text = std::to_string(reward);
}

void CalendarRewardView::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(txtName);
    remap.Fix(txtReward);
}

}  // namespace Quillora::UI
