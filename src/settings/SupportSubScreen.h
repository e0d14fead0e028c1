#pragma once

#include <array>
#include <string>

#include "app/AppEvent.h"
#include "app/CustomScreen.h"
#include "app/PopupCallbackReceiver.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Quillora::Settings {

// One layout of the sub-screen: index 0 serves entries that offer the contact form,
// index 1 the others (the answer only).
struct FAQSubSreen {
    Platform::Handle<Platform::GameObject> root;
    Platform::Handle<Platform::Text> txtTitle;
    Platform::Handle<Platform::Text> txtDescription;
};

// The answer to one question and, where the entry allows it, a form (e-mail and message)
// sent to the server as a contact request or as a report.
//
// Layout (assets/layouts/SupportSubScreen.json): Topbar/BtnBackArrow, Logo, Version,
// Layout0/Viewport/Content/{Title, Description, Form/{Email, Message, Error, BtnSend}},
// Layout1/Viewport/Content/{Title, Description}; each layout scrolls.
class SupportSubScreen : public Platform::ComponentT<SupportSubScreen, CustomScreen>, public UI::PopupCallbackReceiver {
public:
    static inline Platform::Handle<SupportSubScreen> instance;
    static constexpr int CONTACT_CATEGORY = 1;
    static constexpr int REPORT_CATEGORY = 1;

    std::array<FAQSubSreen, 2> subScreens;
    int lastIndex = -1;
    std::string method;
    Platform::Handle<Platform::InputField> inputFieldEmail;
    Platform::Handle<Platform::InputField> inputFieldMessage;
    Platform::Handle<Platform::Text> errorMessage;
    Platform::Handle<Platform::Text> textVersion;

    bool HasOpenAnim() override { return true; }
    bool HasCloseAnim() override { return true; }
    // [index, title, text, method]
    void OnScreenInit(const std::vector<std::string>& parameters) override;

    void PostQueryToServerClickEvent();
    void CloseClickEvent();
    void GoToSuportScreenClickEvent();
    void PopupCallback() override;
    bool IsSending() const { return isSending_; }

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void Send(bool isContact);
    void ShowError(const std::string& key);

    bool isSending_ = false;
    AppEvent::Id logoutSubscription_ = 0;
};

}  // namespace Quillora::Settings
