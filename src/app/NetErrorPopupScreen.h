#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/DialogParts.h"
#include "platform/core/Component.h"

namespace Platform {
class Button;
}

namespace Quillora::UI {

// The network-error box: offers to resend every failed request at once, or to quit. It has
// no queue; a new request replaces what it shows. While it is open every further failure
// adds its retry, so one press resends them all.
class NetErrorPopupScreen : public Platform::ComponentT<NetErrorPopupScreen> {
public:
    static constexpr int DIALOG_OK = 1;
    static constexpr int DIALOG_NO = 0;
    static constexpr float CALLBACK_DELAY = 0.1f;

    static inline Platform::Handle<NetErrorPopupScreen> Instance;

    // One failed request's way to be sent again, with its stored arguments.
    struct RetryItem {
        int kind = 1;
        std::function<void()> retryEvent1;
        std::function<void(int, bool)> retryEvent2;
        std::function<void(int, bool, int)> retryEvent3;
        int x = 0;
        bool y = false;
        int c = 0;
        void Call() const;
    };

    Platform::Handle<Platform::Component> scriptName;
    Platform::Handle<Platform::Button> btnNo;
    Platform::Handle<Platform::Button> btnYes;
    std::function<void(int)> optionEvent;
    std::vector<RetryItem> retryItems;

    // Shows the retry-or-quit question unless the box is already open.
    void OpenPopup();
    void AddRetry(std::function<void()> retryEvent);
    void AddRetry(std::function<void(int, bool)> retryEvent, int x, bool y);
    void AddRetry(std::function<void(int, bool, int)> retryEvent, int x, bool y, int c);
    // Resends in the order the failures arrived and empties the list.
    void CallAllRetryEvents();

    void DisplayPopupClickEvent(std::string title, std::string msg, Platform::Component* scriptName,
                                bool isNoButtonHide, bool isYesButtonHide);
    void DisplayPopupClickEvent(std::string title, std::string msg, std::function<void(int)> optionEvent,
                                bool isNoButtonHide, bool isYesButtonHide);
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
    void Show(std::string title, std::string msg, bool isNoButtonHide, bool isYesButtonHide);
    void Hide();

    DialogParts parts_;
    bool bound_ = false;
    // The labels from the dictionary in force; the confirming one reads OK or Retry.
    void Relabel();
    bool yesIsOk_ = false;
    uint64_t dictionarySubscription_ = 0;
};

}  // namespace Quillora::UI
