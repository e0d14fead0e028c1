/*
 * Builds the five account screens from their layouts and wires them together through static
 * members. Every screen is placed before the links are set, and one that could not be built leaves
 * a null pointer in both the result and its links while the others are still built.
 */
#include "account/AccountScreens.h"

#include "account/AlreadyHaveQuilloraAccount.h"
#include "account/LoginScreen.h"
#include "account/MyAccountScreen.h"
#include "account/RecoverPasswordScreen.h"
#include "account/SignupQuilloraAccount.h"
#include "platform/core/Log.h"
#include "platform/ui/LayoutLoader.h"

namespace Quillora::Account {

namespace {
template <class T>
T* Place(const AccountScreens::AddScreen& add, const char* layout, std::string& error) {
    auto built = Platform::LayoutLoader::Load(layout);
    if (!built) {
        // Keeps the first failure for the caller, while the log gets each one.
        if (error.empty()) error = std::string(layout) + ": " + built.error;
        Platform::LogError("layout " + std::string(layout) + ": " + built.error);
        return nullptr;
    }
    // Ownership of the built tree passes to the callback; the component goes onto the object it
    // returns, or nowhere if that is null.
    Platform::GameObject* go = add(std::move(built.root));
    return go ? go->AddComponent<T>() : nullptr;
}
}  // namespace

AccountScreens AccountScreens::Build(const AddScreen& add, std::shared_ptr<AccountServices> services) {
    AccountScreens s;
    s.login = Place<LoginScreen>(add, "LoginScreen", s.error);
    s.signup = Place<SignupQuilloraAccount>(add, "SignupQuilloraAccount", s.error);
    s.alreadyHaveAccount = Place<AlreadyHaveQuilloraAccount>(add, "AlreadyHaveQuilloraAccount", s.error);
    s.recoverPassword = Place<RecoverPasswordScreen>(add, "RecoverPasswordScreen", s.error);
    s.myAccount = Place<MyAccountScreen>(add, "MyAccountScreen", s.error);
    LoginScreen::recoverPasswordScreen = s.recoverPassword;
    RecoverPasswordScreen::signInScreen = s.login;
    MyAccountScreen::signupScreen = s.signup;
    MyAccountScreen::alreadyHaveAccountScreen = s.alreadyHaveAccount;
    // Null services are replaced by the defaults, so the account screen can call them without a
    // null test.
    MyAccountScreen::services = services ? std::move(services) : std::make_shared<AccountServices>();
    return s;
}

}  // namespace Quillora::Account
