#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"
#include "settings/GetContactFAQ.h"

namespace Quillora::Settings {

// One question of the support list; tapped, it opens the support sub-screen on its answer.
class DisplayFAQQuestion : public Platform::ComponentT<DisplayFAQQuestion> {
public:
    static constexpr const char* CONTACT_METHOD = "ContactSend";
    static constexpr const char* REPORT_METHOD = "ReportSend";
    // The one entry whose form sends contact requests; every other entry sends reports.
    static constexpr int CONTACT_ITEM_ID = 1;

    GetContactFAQ::Item item;
    Platform::Handle<Platform::Text> txtDescription;
    int index = 1;
    std::string method = REPORT_METHOD;

    void DisplayFAQData(const GetContactFAQ::Item& data);
    void SupportSubScreenClickEvent();
    // The sub-screen's parameters: [index, question, answer, method].
    std::vector<std::string> SubScreenParameters() const;

    void Awake() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;
};

}  // namespace Quillora::Settings
