#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {
class Text;
}

namespace Quillora::GamePlay {

// One message bubble of the SMS phone, on the root of a bubble template:
//   Bubble/HeaderText   the sender's name, in the sender's colour
//   Bubble/Text         the message
class SMSView : public Platform::ComponentT<SMSView> {
public:
    Platform::Handle<Platform::Text> text;
    Platform::Handle<Platform::Text> headerText;

    void SetText(const std::string& s);
    void SetHeaderText(const std::string& s);
    void SetHeaderTextColor(float r, float g, float b, float a);

    // Finds the two texts under the bubble; true when both exist.
    bool Bind();
    void RemapReferences(const Platform::ReferenceRemap& remap) override;
};

}  // namespace Quillora::GamePlay
