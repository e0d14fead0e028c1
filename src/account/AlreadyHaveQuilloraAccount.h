#pragma once

#include "app/AppEvent.h"
#include "app/CustomScreen.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Quillora::Account {

// A guest who already has an account attaches this device to it, by e-mail and password or
// by the social network. When the account already has an avatar in this game the player is
// asked once, and OK repeats the same request with force.
//   Scroll/Viewport/Content/{LogoRow/Logo, InputEmail, InputPassword, BtnSignIn, OrText,
//   BtnFacebook/Label}, BtnBackArrow
class AlreadyHaveQuilloraAccount : public Platform::ComponentT<AlreadyHaveQuilloraAccount, CustomScreen> {
public:
    static inline Platform::Handle<AlreadyHaveQuilloraAccount> instance;
    static constexpr const char* AVATAR_ALREADY_ASSOCIATED = "AVATAR_ALREADY_ASSOCIATED";

    Platform::Handle<Platform::InputField> inputEmailAddress, inputPassword;
    Platform::Handle<Platform::Image> imgLogo;
    Platform::Handle<Platform::Text> txtFacebook;
    Platform::Handle<Platform::GameObject> fbBtn, orTxt, bg;

    void SignInWithQuilloraAccountClickEvent();
    void LoginWithFacebookClickEvent();
    void CloseClickEvent();

    void OnScreenInit(const std::vector<std::string>& parameters) override;
    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void SendEmail(const std::string& email, const std::string& password, bool force);
    void SendSocial(const std::string& body, bool force);
    // Shared by both ways; `social` picks the failure display.
    void HandleAnswer(const std::string& text, bool social, std::function<void()> retryForced);
    void Unsubscribe();
    AppEvent::Id loadSubscription_ = 0, logoutSubscription_ = 0;
    std::uint64_t profileLoaded_ = 0;
};

}  // namespace Quillora::Account
