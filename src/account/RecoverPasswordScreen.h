/*
 * Declares the password recovery screen, whose parts are looked up and whose click handlers are
 * bound in Awake.
 */
#pragma once

#include "app/AppEvent.h"
#include "app/CustomScreen.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

namespace Quillora::Account {

// Asks the server to mail a code for choosing a new password.
//   Scroll/Viewport/Content/{LogoRow/Logo, Explain, InputEmail, BtnRecover, BtnSignInNow}, BtnClose
class RecoverPasswordScreen : public Platform::ComponentT<RecoverPasswordScreen, CustomScreen> {
public:
    // Set by the first instance to wake and emptied when that one is destroyed.
    static inline Platform::Handle<RecoverPasswordScreen> instance;
    // Has to be installed from outside; while it is empty, the sign-in button plays its sound and
    // goes nowhere.
    static inline Platform::Handle<CustomScreen> signInScreen;

    Platform::Handle<Platform::InputField> inputFieldEmail;
    Platform::Handle<Platform::Image> imgLogo;
    Platform::Handle<Platform::AspectRatioFitter> logoRatio;
    Platform::Handle<Platform::GameObject> bg;

    void RecoverPasswordClickEvent();
    void SignInNowClickEvent();
    void CloseClickEvent();

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    // Kept so that OnDestroy can unsubscribe; 0 until Awake has run.
    AppEvent::Id loadSubscription_ = 0;
};

}  // namespace Quillora::Account
