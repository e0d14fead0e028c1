#pragma once

#include <functional>
#include <memory>
#include <string>

#include "account/AccountServices.h"

namespace Platform {
class GameObject;
}

namespace Quillora::Account {

class LoginScreen;
class SignupQuilloraAccount;
class AlreadyHaveQuilloraAccount;
class RecoverPasswordScreen;
class MyAccountScreen;

// The entry of the accounts subsystem for whoever composes the interface: builds the five
// account screens from their layouts, links them to one another, and installs the services
// the account screen needs. The root's request for the user name (StartupServices::LoadUserName)
// goes to MyAccountScreen::instance->LoadUserName(). `addScreen` places a built screen among the others (under the
// canvas, below the transition blocker and the overlays) and returns it.
struct AccountScreens {
    LoginScreen* login = nullptr;
    SignupQuilloraAccount* signup = nullptr;
    AlreadyHaveQuilloraAccount* alreadyHaveAccount = nullptr;
    RecoverPasswordScreen* recoverPassword = nullptr;
    MyAccountScreen* myAccount = nullptr;
    std::string error;  // the first layout that could not be built

    using AddScreen = std::function<Platform::GameObject*(std::unique_ptr<Platform::GameObject>)>;
    static AccountScreens Build(const AddScreen& addScreen, std::shared_ptr<AccountServices> services);
};

}  // namespace Quillora::Account
