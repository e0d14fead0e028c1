/*
 * Shows the update offer and reports the player's choice once through a callback.
 * DisplayUpdatePopup stores the callback and reveals the popup; either button hides it again and
 * passes its code to Answer. Awake must have run first, as it finds the buttons and leaves the
 * popup hidden.
 */
#include "app/UpdatePopup.h"

#include "app/ButtonSound.h"
#include "app/Config.h"
#include "app/UiFind.h"
#include "app/Utils.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"

namespace Quillora::UI {

void UpdatePopup::Awake() {
    if (!instance) instance = this;
    auto* root = gameObject();
    Platform::Handle<UpdatePopup> self(this);
    btnUpdate = BindClick(root, "Card/Buttons/BtnUpdate", [self] {
        if (self) self->OnUpdateClickEvent();
    });
    btnLater = BindClick(root, "Card/Buttons/BtnLater", [self] {
        if (self) self->OnLaterClickEvent();
    });
    gameObject()->SetActive(false);
}

void UpdatePopup::OnDestroy() {
    if (instance == this) instance.Reset();
}

bool UpdatePopup::IsShown() const { return gameObject() && gameObject()->activeSelf(); }

void UpdatePopup::DisplayUpdatePopup(bool isForced, std::function<void(int)> cb) {
    // A callback still waiting from an earlier call is replaced without being answered.
    callback = std::move(cb);
    if (btnUpdate) btnUpdate->gameObject()->SetActive(true);
    // Developers can always postpone, so a forced update never locks them out of a build.
    if (btnLater) btnLater->gameObject()->SetActive(!isForced || Config::IS_DEV_MODE());
    gameObject()->SetActive(true);
}

void UpdatePopup::OnUpdateClickEvent() {
    ButtonSound::Play();
    gameObject()->SetActive(false);
    const std::string link = Helpers::Utils::GetStoreLink();
    if (!Platform::DeviceInfo::OpenURL(link)) Platform::LogWarning("cannot open the store page " + link);
    // Sent even when the store page could not be opened, so the caller always learns of the press.
    Answer(DIALOG_UPDATE);
}

void UpdatePopup::OnLaterClickEvent() {
    ButtonSound::Play();
    gameObject()->SetActive(false);
    Answer(DIALOG_LATER);
}

void UpdatePopup::Answer(int code) {
    // Emptied before the call, so a callback that shows the popup again keeps the new one it
    // registers.
    auto cb = std::move(callback);
    callback = nullptr;
    if (cb) cb(code);
}

void UpdatePopup::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(btnUpdate);
    remap.Fix(btnLater);
}

}  // namespace Quillora::UI
