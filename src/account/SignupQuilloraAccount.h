#pragma once

#include "app/AppEvent.h"
#include "app/CustomScreen.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

namespace Quillora::Account {

// A guest without an account makes one from their avatar: e-mail, password and a character
// name, or the social network. Reached from the account screen; goes back to it on success
// (e-mail) or to the home screen (social network).
//   Scroll/Viewport/Content/{LogoRow/Logo, InputEmail, InputPassword, InputCharacterName,
//   BtnSignUp, OrText, BtnFacebook}, BtnBackArrow
class SignupQuilloraAccount : public Platform::ComponentT<SignupQuilloraAccount, CustomScreen> {
public:
    static inline Platform::Handle<SignupQuilloraAccount> instance;

    Platform::Handle<Platform::InputField> inputEmailAddress, inputPassword, inputNameOfCharacter;
    Platform::Handle<Platform::Image> imgLogo;
    Platform::Handle<Platform::GameObject> fbBtn, orTxt, bg;

    void SignUpWithQuilloraAccountClickEvent();
    void SignUpWithFacebookClickEvent();
    void CloseClickEvent();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void HandleSignUp(const std::string& text);
    void HandleProfile(const std::string& token, const std::string& id, const std::string& email,
                       const std::string& name);
    void Unsubscribe();
    AppEvent::Id loadSubscription_ = 0, logoutSubscription_ = 0;
    std::uint64_t profileLoaded_ = 0;
};

}  // namespace Quillora::Account
