#pragma once

#include "account/FBManager.h"
#include "app/AppEvent.h"
#include "app/CustomScreen.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Quillora::Account {

// The sign-in screen reached from the title screen: e-mail and password, the social network,
// or the way to password recovery. Success replaces the stack's top with the home screen.
//   Title, Scroll/Viewport/Content/{InputEmail, InputPassword, BtnSignIn, BtnRecover, OrText,
//   BtnFacebook/Label}, BtnClose
class LoginScreen : public Platform::ComponentT<LoginScreen, CustomScreen> {
public:
    static inline Platform::Handle<LoginScreen> instance;
    // Where recovery leads; installed by whoever builds the account screens.
    static inline Platform::Handle<CustomScreen> recoverPasswordScreen;

    Platform::Handle<Platform::InputField> inputEmailAddress;
    Platform::Handle<Platform::InputField> inputPassword;
    Platform::Handle<Platform::Text> txtFacebook;
    Platform::Handle<Platform::GameObject> fbBtn, orTxt, bg, closeButton;

    void SignInWithQuilloraAccountClickEvent();
    void LoginWithFacebookClickEvent();
    void RecoverAPasswordClickEvent();
    void CloseClickEvent();

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void OnLoadGameData();
    void HandleLogin(const std::string& text);
    void HandleOnFacebookProfileLoaded(const std::string& token, const std::string& id, const std::string& email,
                                       const std::string& username);
    void UnsubscribeProfile();
    AppEvent::Id loadSubscription_ = 0;
    std::uint64_t profileLoaded_ = 0, profileError_ = 0;
};

}  // namespace Quillora::Account
