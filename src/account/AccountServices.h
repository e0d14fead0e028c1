#pragma once

namespace Quillora {
class CustomScreen;
}

namespace Quillora::Account {

// What the account screen needs from subsystems above or beside it (language chooser,
// settings, support, cross-promotion). Installed by the shell; a service left at its default
// hides the control that would use it, so nothing visible is a dead end.
class AccountServices {
public:
    virtual ~AccountServices() = default;
    // Opens the language chooser, which reports back through MyAccountScreen::OnLanguagePopupClosed.
    virtual bool HasLanguageChooser() const { return false; }
    virtual void OpenLanguageChooser() {}
    virtual bool HasSettings() const { return false; }
    virtual void OpenSettings() {}
    // The support screen, which replaces the account screen on the stack; null when none.
    virtual CustomScreen* SupportScreen() const { return nullptr; }
    // The cross-promotion's chance to show its offer after the account screen closed.
    virtual void AfterAccountScreenClosed() {}
};

}  // namespace Quillora::Account
