/*
 * Shows one answer in one of two layouts and, in the layout with the form, sends the user's e-mail
 * and message to the server. OnScreenInit takes everything from its string parameters: which
 * layout, the title, the text and the method that later decides between contact and report. A
 * click on send validates the address, then Send builds the request and blocks further sends until
 * the answer arrives. A successful answer opens a popup with this screen as its receiver, and
 * PopupCallback empties the form.
 */
#include "settings/SupportSubScreen.h"

#include <charconv>

#include "app/ActionEvents.h"
#include "app/AppInfo.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/CustomizeUI.h"
#include "app/GameManager.h"
#include "app/LoadingPanel.h"
#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "app/UiFind.h"
#include "net/CSRequestHelper.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "settings/DisplayFAQQuestion.h"
#include "settings/PostContact.h"
#include "settings/SupportText.h"

namespace Quillora::Settings {

namespace {
// Each layout scrolls, so a long answer and the form fit any screen.
constexpr const char* CONTENT = "/Viewport/Content/";
}  // namespace

void SupportSubScreen::Awake() {
    if (!instance) instance = this;
    auto* root = gameObject();
    // The array index and the layout name must agree: entry 0 holds the parts of "Layout0", entry
    // 1 those of "Layout1". Both start hidden until OnScreenInit picks one.
    for (int i = 0; i < 2; ++i) {
        const std::string name = "Layout" + std::to_string(i);
        subScreens[i].root = root->Find(name);
        subScreens[i].txtTitle = UI::FindPart<Platform::Text>(root, name + CONTENT + "Title");
        subScreens[i].txtDescription = UI::FindPart<Platform::Text>(root, name + CONTENT + "Description");
        if (subScreens[i].root) subScreens[i].root->SetActive(false);
    }
    // Only Layout0 is searched for form fields, so the one set of handles serves the whole screen;
    // code using them still tests for null in case the layout lacks a part.
    inputFieldEmail = UI::FindPart<Platform::InputField>(root, std::string("Layout0") + CONTENT + "Form/Email");
    inputFieldMessage = UI::FindPart<Platform::InputField>(root, std::string("Layout0") + CONTENT + "Form/Message");
    errorMessage = UI::FindPart<Platform::Text>(root, std::string("Layout0") + CONTENT + "Form/Error");
    textVersion = UI::FindPart<Platform::Text>(root, "Version");
    Platform::Handle<SupportSubScreen> self(this);
    UI::BindClick(root, "Topbar/BtnBackArrow", [self] {
        if (self) self->GoToSuportScreenClickEvent();
    });
    UI::BindClick(root, std::string("Layout0") + CONTENT + "Form/BtnSend", [self] {
        if (self) self->PostQueryToServerClickEvent();
    });
    logoutSubscription_ = ActionEvents::OnLogoutPlayer.Subscribe([self] {
        if (self) self->gameObject()->SetActive(false);
    });
    root->SetActive(false);
}

void SupportSubScreen::OnDestroy() {
    if (logoutSubscription_) ActionEvents::OnLogoutPlayer.Unsubscribe(logoutSubscription_);
    logoutSubscription_ = 0;
    if (instance == this) instance.Reset();
}

void SupportSubScreen::OnScreenInit(const std::vector<std::string>& parameters) {
    CustomScreen::OnScreenInit(parameters);
    if (textVersion) textVersion->text = SupportText::VersionLine();
    // Layout 1, without the form, is the fallback. from_chars leaves the value alone when no
    // number can be read, so "abc" stays 1, "0" gives 0, and "7" is read as 7 and then brought
    // back to 1 by the range check below.
    int index = 1;
    if (!parameters.empty()) {
        const std::string& p = parameters[0];
        std::from_chars(p.data(), p.data() + p.size(), index);
    }
    if (index != 0 && index != 1) index = 1;
    if (auto* arrow = UI::FindPart<UI::CustomizeUI>(gameObject(), "Topbar/BtnBackArrow")) arrow->UpdateColors();
    // The screen object is reused for every question, so text and errors left from the previous
    // one are wiped here.
    if (inputFieldEmail) inputFieldEmail->SetTextWithoutNotify("");
    if (inputFieldMessage) inputFieldMessage->SetTextWithoutNotify("");
    if (errorMessage) errorMessage->text.clear();
    // With fewer than four parameters the form sends a report, not a contact request.
    method = parameters.size() > 3 ? parameters[3] : DisplayFAQQuestion::REPORT_METHOD;
    // -1 means no layout has been shown yet. When the same index comes again, its root is switched
    // off here and on again further down.
    if (lastIndex != -1 && subScreens[lastIndex].root) subScreens[lastIndex].root->SetActive(false);
    // Brings the scrolled content back to its top, so a new answer does not open at the position
    // where the last one was left.
    if (auto* content = subScreens[index].root ? subScreens[index].root->Find("Viewport/Content") : nullptr)
        content->transform.anchoredPosition.y = 0;
    auto& layout = subScreens[index];
    if (layout.txtTitle) layout.txtTitle->text = parameters.size() > 1 ? parameters[1] : std::string();
    if (layout.txtDescription) layout.txtDescription->text = parameters.size() > 2 ? parameters[2] : std::string();
    if (layout.root) layout.root->SetActive(true);
    lastIndex = index;
}

void SupportSubScreen::ShowError(const std::string& key) {
    if (errorMessage) errorMessage->text = Localize(key);
}

void SupportSubScreen::PostQueryToServerClickEvent() {
    // Ignores further clicks while a request is on its way, so one message is not posted twice.
    if (isSending_) return;
    const std::string email = inputFieldEmail ? inputFieldEmail->text() : std::string();
    if (email.empty()) return ShowError("EMAIL_CANT_BE_EMPTY");
    if (!SupportText::isValidEmail(email)) return ShowError("ENTER_VALID_EMAIL");
    // The address passed, so a message from an earlier failed attempt must not stay on screen
    // during the send.
    if (errorMessage) errorMessage->text.clear();
    Send(method == DisplayFAQQuestion::CONTACT_METHOD);
}

void SupportSubScreen::Send(bool isContact) {
    auto* gm = GameManager::Instance.Get();
    if (!gm || !gm->gameData) return;
    ModelsPostMassage::PostMessage body;
    body.email = inputFieldEmail ? inputFieldEmail->text() : std::string();
    body.message = inputFieldMessage ? inputFieldMessage->text() : std::string();
    // Exactly one of the two categories is non-zero: a contact sends 1 and 0, a report 0 and 1.
    body.contact_category_id = isContact ? CONTACT_CATEGORY : 0;
    body.report_category_id = isContact ? 0 : REPORT_CATEGORY;
    body.clientVersion = AppInfo::Version();
    body.platform = Api::RestApi::getPlatform();
    body.device = Platform::DeviceInfo::Model();
    body.osVerion = Platform::DeviceInfo::OperatingSystem();

    auto request = std::make_shared<Api::CSRequestHelper>(Api::RestApi::postAPI_PostContactDetails(), "POST");
    request->Headers = gm->gameData->buildAuthDict();
    request->BodyString = ModelsPostMassage::ToJson(body);
    if (auto* loading = UI::LoadingPanel::instance.Get()) loading->EnableDisableObject(true, true);
    // Set before the call is made; if the answer came back during SendServerCall, setting it
    // afterwards would leave the form blocked.
    isSending_ = true;
    Platform::Handle<SupportSubScreen> self(this);
    Api::ClientServerManager::SendServerCall(
        request, Api::ClientServerManager::TextCallback([self, isContact](const std::string& text) {
            // The flag and the loading panel are undone before any early return, so a logged-out
            // or failed answer cannot leave the form locked or the panel up.
            if (self) self->isSending_ = false;
            auto* loading = UI::LoadingPanel::instance.Get();
            if (loading) loading->EnableDisableObject(false, false);
            PostContact::RootObject root;
            Api::ClientServerManager::ParseResponse(text, root);
            auto* gm = GameManager::Instance.Get();
            if (!gm || gm->Response_IsLoggedOut(root)) return;
            if (GameManager::Response_HasErrors(root)) {
                gm->Response_ShowErrors(isContact ? "postAPI_PostContactDetails" : "postAPI_PostReportDetails", root,
                                        true);
                // Returning here leaves the typed text in the fields, so the user can try again
                // without writing it anew.
                return;
            }
            // Only a contact answer updates energy, coins and advert data, and each part only if
            // the server sent it.
            if (isContact && root.session) {
                if (root.session->avatar)
                    gm->gameData->UpdateEnergyInfo(root.session->avatar->energy_daily,
                                                   root.session->avatar->energy_premium, root.session->avatar->coins);
                if (root.session->ads) gm->UpdateSessionAdsData(*root.session->ads);
            }
            if (auto* popup = UI::PopupScreen::Instance.Get())
                popup->DisplayPopupShow(Localize("SUPPORT_TITLE"), root.payload.message, self.Get(), true, true);
        }),
        true, true);
}

void SupportSubScreen::PopupCallback() {
    // Empties the form but does not leave the screen, so the user still sees the answer and can
    // write again.
    if (inputFieldEmail) inputFieldEmail->SetTextWithoutNotify("");
    if (inputFieldMessage) inputFieldMessage->SetTextWithoutNotify("");
    if (errorMessage) errorMessage->text.clear();
}

void SupportSubScreen::CloseClickEvent() {
    BackStackManager::Instance().PopScene();
    ButtonSound::Play();
}

void SupportSubScreen::GoToSuportScreenClickEvent() { CloseClickEvent(); }

void SupportSubScreen::Update(float) {
    if (!Platform::Input::backKeyPressed()) return;
    // Same order as on the support list: the press counts only when this screen is on top and no
    // popup is open, since that popup has the first claim on it.
    if (BackStackManager::Instance().PeekScene() != this) return;
    if (auto* popup = UI::PopupScreen::Instance.Get(); popup && popup->PopupState()) return;
    CloseClickEvent();
}

}  // namespace Quillora::Settings
