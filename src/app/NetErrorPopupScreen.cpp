/*
 * Shows a single error box and passes the player's answer on. Failed requests leave their retries
 * in a list, and OpenPopup asks the question: a confirming answer runs the list, any other answer
 * quits the application. Buttons and keys end in the same two click handlers. These take the
 * stored answer function, hide the box and only then call it, so the answer may open the box
 * again.
 */
#include "app/NetErrorPopupScreen.h"

#include "app/ButtonSound.h"
#include "app/LocalizationManager.h"
#include "app/LocalizeFallback.h"
#include "app/PopupCallbackReceiver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Quillora::UI {

// The kind decides which of the three functions runs and which stored arguments it gets. An empty
// function is skipped, since calling an empty std::function throws; an unknown kind does nothing.
void NetErrorPopupScreen::RetryItem::Call() const {
    switch (kind) {
        case 1:
            if (retryEvent1) retryEvent1();
            break;
        case 2:
            if (retryEvent2) retryEvent2(x, y);
            break;
        case 3:
            if (retryEvent3) retryEvent3(x, y, c);
            break;
        default:
            break;
    }
}

void NetErrorPopupScreen::Awake() {
    // The first box to wake becomes the shared instance; a later one leaves it in place, and
    // OnDestroy clears it only for the box that holds it.
    if (!Instance) Instance = this;
    Bind();
    dictionarySubscription_ = Localization::LocalizationManager::OnDictionaryChanged.Subscribe([this] { Relabel(); });
    // Being inactive is what counts as closed, so the box starts out closed.
    gameObject()->SetActive(false);
}

void NetErrorPopupScreen::OnDestroy() {
    if (dictionarySubscription_)
        Localization::LocalizationManager::OnDictionaryChanged.Unsubscribe(dictionarySubscription_);
    dictionarySubscription_ = 0;
    if (Instance == this) Instance.Reset();
}

void NetErrorPopupScreen::Bind() {
    // Called from Awake and again before each showing, so the box also works when shown before it
    // has woken. The flag keeps the listeners from being added twice, which would run the click
    // handler twice for one press.
    if (bound_) return;
    bound_ = true;
    parts_.Bind(*gameObject(), "NetErrorPopupScreen");
    btnNo = parts_.FindButton("BtnNo");
    btnYes = parts_.FindButton("BtnYes");
    Relabel();
    // The listeners hold a handle instead of a bare this, so a click that arrives after the box is
    // gone does nothing.
    Platform::Handle<NetErrorPopupScreen> self(this);
    if (btnNo)
        btnNo->onClick.AddListener([self] {
            if (self) self->NoClickEvent();
        });
    if (btnYes)
        btnYes->onClick.AddListener([self] {
            if (self) self->OkayClickEvent();
        });
}

// Also runs when the dictionary changes. Because yesIsOk_ remembers the form in use, an open box
// keeps its OK or Retry meaning in the new language.
void NetErrorPopupScreen::Relabel() {
    DialogParts::SetButtonLabel(btnNo.Get(), Localize("POPUP_QUIT"));
    DialogParts::SetButtonLabel(btnYes.Get(), Localize(yesIsOk_ ? "POPUP_OK" : "POPUP_RETRY"));
}

void NetErrorPopupScreen::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(btnNo);
    remap.Fix(btnYes);
    remap.Fix(parts_.panel);
    remap.Fix(parts_.title);
    remap.Fix(parts_.message);
}

void NetErrorPopupScreen::OpenPopup() {
    // An open box keeps its text and its answer function. A retry added meanwhile stays in the
    // list until CallAllRetryEvents next runs.
    if (PopupState()) return;
    Platform::Handle<NetErrorPopupScreen> self(this);
    DisplayPopupClickEvent(Localize("ALERT_ERRORS_TITLE"), Localize("NETWORK_PROBLEM_RETRY_ASK"),
                           std::function<void(int)>([self](int answer) {
                               // Quitting is the result of every answer other than DIALOG_OK.
                               if (answer == DIALOG_OK) {
                                   if (self) self->CallAllRetryEvents();
                               } else {
                                   Platform::Application::Quit();
                               }
                           }),
                           false, false);
}

// In each AddRetry the kind has to match the function that is filled, because Call looks at no
// other.
void NetErrorPopupScreen::AddRetry(std::function<void()> retryEvent) {
    RetryItem item;
    item.kind = 1;
    item.retryEvent1 = std::move(retryEvent);
    retryItems.push_back(std::move(item));
}

void NetErrorPopupScreen::AddRetry(std::function<void(int, bool)> retryEvent, int x, bool y) {
    RetryItem item;
    item.kind = 2;
    item.retryEvent2 = std::move(retryEvent);
    // Arguments are stored by value, so the resend uses those of the failed request: added with 7
    // and true, it later runs as retryEvent2(7, true).
    item.x = x;
    item.y = y;
    retryItems.push_back(std::move(item));
}

void NetErrorPopupScreen::AddRetry(std::function<void(int, bool, int)> retryEvent, int x, bool y, int c) {
    RetryItem item;
    item.kind = 3;
    item.retryEvent3 = std::move(retryEvent);
    item.x = x;
    item.y = y;
    item.c = c;
    retryItems.push_back(std::move(item));
}

void NetErrorPopupScreen::CallAllRetryEvents() {
    // Take the list first: a retry that fails again at once adds itself to a fresh list
    // (and reopens the box) instead of being wiped by the clearing.
    auto items = std::move(retryItems);
    // A moved-from vector is valid but its contents are unspecified; clearing it guarantees that
    // the retries start with an empty list.
    retryItems.clear();
    for (const auto& item : items) item.Call();
}

void NetErrorPopupScreen::DisplayPopupClickEvent(std::string title, std::string msg, Platform::Component* target,
                                                 bool isNoButtonHide, bool isYesButtonHide) {
    Bind();
    scriptName = target;
    // A showing has either a target or an answer function, never both. Each overload resets the
    // other one, so nothing left from a replaced request is called.
    optionEvent = nullptr;
    Show(std::move(title), std::move(msg), isNoButtonHide, isYesButtonHide);
}

void NetErrorPopupScreen::DisplayPopupClickEvent(std::string title, std::string msg, std::function<void(int)> callback,
                                                 bool isNoButtonHide, bool isYesButtonHide) {
    Bind();
    scriptName.Reset();
    optionEvent = std::move(callback);
    Show(std::move(title), std::move(msg), isNoButtonHide, isYesButtonHide);
}

void NetErrorPopupScreen::Show(std::string title, std::string msg, bool isNoButtonHide, bool isYesButtonHide) {
    parts_.SetTexts(title, msg);
    if (btnNo) btnNo->gameObject()->SetActive(!isNoButtonHide);
    // As in the message box, the flag picks the OK form of the confirming button over its
    // "yes" form (here: Retry); the confirming button itself is always offered.
    yesIsOk_ = isYesButtonHide;
    // Has to come after yesIsOk_ is set, as the label is chosen from it: true reads OK, false
    // reads Retry.
    Relabel();
    if (btnYes) btnYes->gameObject()->SetActive(true);
    gameObject()->SetActive(true);
    parts_.PlayOpen();
}

// There is no separate open flag: the active state of the object is the answer, and a box without
// an object counts as closed.
bool NetErrorPopupScreen::PopupState() const { return gameObject() && gameObject()->activeSelf(); }

void NetErrorPopupScreen::Hide() {
    parts_.StopAnimations();
    gameObject()->SetActive(false);
}

void NetErrorPopupScreen::OkayClickEvent() {
    // The first press hides the box, so a second one in the same showing stops here and each
    // showing gives at most one answer.
    if (!PopupState()) return;
    ButtonSound::Play();
    if (Platform::Component* target = scriptName.Get()) {
        Platform::Handle<Platform::Component> h(target);
        // The delayed call checks the target again when it runs. The cast yields null for a target
        // that is gone or that is no PopupCallbackReceiver, and then nothing is called.
        Platform::Scheduler::Instance().Invoke(target, "PopupCallback", CALLBACK_DELAY, [h] {
            if (auto* r = dynamic_cast<PopupCallbackReceiver*>(h.Get())) r->PopupCallback();
        });
    }
    // Take and clear the answer before calling it. It may show the box again and set a new
    // optionEvent, which clearing afterwards would wipe.
    auto answer = std::move(optionEvent);
    optionEvent = nullptr;
    scriptName.Reset();
    Hide();
    if (answer) answer(DIALOG_OK);
}

void NetErrorPopupScreen::NoClickEvent() {
    if (!PopupState()) return;
    ButtonSound::Play();
    auto answer = std::move(optionEvent);
    optionEvent = nullptr;
    // The target is dropped without a call: PopupCallback follows a confirming press only.
    scriptName.Reset();
    Hide();
    if (answer) answer(DIALOG_NO);
}

void NetErrorPopupScreen::Update(float /*deltaTime*/) {
    if (!PopupState()) return;
    // Escape is No, Enter the confirming button (Retry); either key is used up here.
    if (Platform::Input::backKeyPressed()) {
        Platform::Input::UseKey(Platform::KeyCode::Escape);
        // Works even when the No button is hidden, as the handler checks only that the box is
        // open.
        NoClickEvent();
    } else if (Platform::Input::GetKeyDown(Platform::KeyCode::Return)) {
        Platform::Input::UseKey(Platform::KeyCode::Return);
        OkayClickEvent();
    }
}

}  // namespace Quillora::UI
