#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {
class Text;
}

namespace Quillora::UI {

// One day of the calendar (normal or grey template): its name and its energy.
//   Layout: Name (Text), Reward (Text)
class CalendarRewardView : public Platform::ComponentT<CalendarRewardView> {
public:
    Platform::Handle<Platform::Text> txtName;
    Platform::Handle<Platform::Text> txtReward;

    // Finds the texts in the template; copies keep them through RemapReferences.
    void Bind();
    void Init(const std::string& name, int reward);

    void RemapReferences(const Platform::ReferenceRemap& remap) override;
};

}  // namespace Quillora::UI
