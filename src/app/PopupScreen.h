#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/DialogParts.h"
#include "platform/core/Component.h"

namespace Platform {
class Button;
}

namespace Quillora::UI {

// The game's message box: a title, a message and up to two buttons. Requests are queued
// and shown one after another; each answer goes to the callback of its own request.
// Button configurations: (isNoButtonHide, isYesButtonHide) = (true, true) a single OK,
// (false, true) OK and No, (false, false) Yes and No.
class PopupScreen : public Platform::ComponentT<PopupScreen> {
public:
    static constexpr int DIALOG_OK = 1;
    static constexpr int DIALOG_NO = 0;
    // Delay between the confirmation and the target's PopupCallback.
    static constexpr float CALLBACK_DELAY = 0.1f;

    static inline Platform::Handle<PopupScreen> Instance;

    struct PopupData {
        std::string title;
        std::string msg;
        Platform::Handle<Platform::Component> scriptName;
        bool isNoButtonHide = false;
        bool isYesButtonHide = false;
        std::function<void(int)> optionEvent;
    };

    std::vector<PopupData> popupDataArray;
    Platform::Handle<Platform::Component> scriptName;
    Platform::Handle<Platform::Button> btnNo;
    Platform::Handle<Platform::Button> btnYesOkay[2];
    std::function<void(int)> optionEvent;

    // The confirmation calls the target's PopupCallback (see PopupCallbackReceiver) 0.1 s later.
    void DisplayPopupShow(std::string title, std::string msg, Platform::Component* scriptName, bool isNoButtonHide,
                          bool isYesButtonHide);
    void DisplayPopupShow(std::string title, std::string msg, std::function<void(int)> optionEvent, bool isNoButtonHide,
                          bool isYesButtonHide);
    void DisplayPopupShow(std::string title, std::string msg, std::nullptr_t, bool isNoButtonHide,
                          bool isYesButtonHide) {
        DisplayPopupShow(std::move(title), std::move(msg), std::function<void(int)>(), isNoButtonHide, isYesButtonHide);
    }

    bool PopupState() const;
    void OkayClickEvent();
    void NoClickEvent();

    const DialogParts& parts() const { return parts_; }

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void Bind();
    void Enqueue(PopupData data);
    void ShowNext();
    void Hide();
    // The button labels from the dictionary in force.
    void Relabel();

    DialogParts parts_;
    uint64_t dictionarySubscription_ = 0;
    bool bound_ = false;
};

}  // namespace Quillora::UI
