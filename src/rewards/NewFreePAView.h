#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "rewards/GetNewFreePaList.h"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Quillora::UI {

// One free-energy pack: its energy, and a button that asks for the video unless the pack is
// already collected (the "collected" mark replaces the button) or still locked (greyed).
//   Layout: Amount (Text), Btn (Button) / Btn/Text, Collected (Text)
class NewFreePAView : public Platform::ComponentT<NewFreePAView> {
public:
    static constexpr Platform::Color LOCKED_COLOR{0.8f, 0.8f, 0.8f, 1.f};

    Platform::Handle<Platform::Text> amount;
    Platform::Handle<Platform::Button> btn;
    Platform::Handle<Platform::Text> btnText;
    Platform::Handle<Platform::Text> collected;
    GetNewFreePaList::Payload itemData;
    // The screen's OpenNewFreeAPCollect.
    std::function<void()> onCollect;

    void Bind();
    void Init(const GetNewFreePaList::Payload& item);
    void OnButtonClickEvent();

    void RemapReferences(const Platform::ReferenceRemap& remap) override;
};

}  // namespace Quillora::UI
