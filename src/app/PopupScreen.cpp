/*
 * Shows message boxes one at a time and keeps the others waiting in order of arrival. Both
 * DisplayPopupShow forms pack their arguments into a PopupData and queue it, and ShowNext opens
 * the front entry once no box is up. A click takes the answer function, hides the box, calls the
 * answer and then asks ShowNext for the following entry. The object's active state alone tells
 * whether a box is open.
 */
#include "app/PopupScreen.h"

#include "app/ButtonSound.h"
#include "app/LocalizationManager.h"
#include "app/LocalizeFallback.h"
#include "app/NetErrorPopupScreen.h"
#include "app/PopupCallbackReceiver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Quillora::UI {

void PopupScreen::Awake() {
    if (!Instance) Instance = this;
    Bind();
    // Labels follow the dictionary in force, including while a box is shown.
    dictionarySubscription_ = Localization::LocalizationManager::OnDictionaryChanged.Subscribe([this] { Relabel(); });
    gameObject()->SetActive(false);
}

// The dictionary handler captures a bare this, so it must be unsubscribed before the screen goes.
// Only the registered instance clears the shared handle.
void PopupScreen::OnDestroy() {
    if (dictionarySubscription_)
        Localization::LocalizationManager::OnDictionaryChanged.Unsubscribe(dictionarySubscription_);
    dictionarySubscription_ = 0;
    if (Instance == this) Instance.Reset();
}

void PopupScreen::Bind() {
    // Enqueue calls this too, so a box can be requested before Awake has run. Later calls return
    // here and the listeners are added just once.
    if (bound_) return;
    bound_ = true;
    parts_.Bind(*gameObject(), "PopupScreen");
    btnNo = parts_.FindButton("BtnNo");
    // Slot 0 is the Yes button and slot 1 the lone OK. Both lead to the same click handler, and
    // ShowNext decides which of them is visible.
    btnYesOkay[0] = parts_.FindButton("BtnYes");
    btnYesOkay[1] = parts_.FindButton("BtnOk");
    Relabel();
    Platform::Handle<PopupScreen> self(this);
    if (btnNo)
        btnNo->onClick.AddListener([self] {
            if (self) self->NoClickEvent();
        });
    for (auto& b : btnYesOkay)
        if (b)
            b->onClick.AddListener([self] {
                if (self) self->OkayClickEvent();
            });
}

void PopupScreen::Relabel() {
    DialogParts::SetButtonLabel(btnNo.Get(), Localize("POPUP_NO"));
    DialogParts::SetButtonLabel(btnYesOkay[0].Get(), Localize("POPUP_YES"));
    DialogParts::SetButtonLabel(btnYesOkay[1].Get(), Localize("POPUP_OK"));
}

void PopupScreen::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(btnNo);
    remap.Fix(btnYesOkay[0]);
    remap.Fix(btnYesOkay[1]);
    remap.Fix(parts_.panel);
    remap.Fix(parts_.title);
    remap.Fix(parts_.message);
}

void PopupScreen::DisplayPopupShow(std::string title, std::string msg, Platform::Component* target, bool isNoButtonHide,
                                   bool isYesButtonHide) {
    PopupData d;
    d.title = std::move(title);
    d.msg = std::move(msg);
    // No optionEvent is set in this form, as the other one sets no target; a box reports back in
    // one way only.
    d.scriptName = target;
    d.isNoButtonHide = isNoButtonHide;
    d.isYesButtonHide = isYesButtonHide;
    Enqueue(std::move(d));
}

void PopupScreen::DisplayPopupShow(std::string title, std::string msg, std::function<void(int)> callback,
                                   bool isNoButtonHide, bool isYesButtonHide) {
    PopupData d;
    d.title = std::move(title);
    d.msg = std::move(msg);
    d.isNoButtonHide = isNoButtonHide;
    d.isYesButtonHide = isYesButtonHide;
    d.optionEvent = std::move(callback);
    Enqueue(std::move(d));
}

void PopupScreen::Enqueue(PopupData data) {
    Bind();
    popupDataArray.push_back(std::move(data));
    ShowNext();
}

bool PopupScreen::PopupState() const { return gameObject() && gameObject()->activeSelf(); }

void PopupScreen::ShowNext() {
    // Calling this at any time is harmless: with an empty queue or an open box it changes nothing,
    // and the entry waits for the next click.
    if (popupDataArray.empty() || PopupState()) return;
    PopupData d = std::move(popupDataArray.front());
    // The entry leaves the queue before it is shown, so the queue holds only boxes still waiting.
    popupDataArray.erase(popupDataArray.begin());
    scriptName = d.scriptName;
    optionEvent = std::move(d.optionEvent);
    parts_.SetTexts(d.title, d.msg);
    Relabel();
    if (btnNo) btnNo->gameObject()->SetActive(!d.isNoButtonHide);
    // The same flag drives both confirming buttons in opposite ways, so one of them is offered:
    // false shows Yes, true shows OK. With isNoButtonHide also true, the box has a lone OK.
    if (btnYesOkay[0]) btnYesOkay[0]->gameObject()->SetActive(!d.isYesButtonHide);
    if (btnYesOkay[1]) btnYesOkay[1]->gameObject()->SetActive(d.isYesButtonHide);
    gameObject()->SetActive(true);
    parts_.PlayOpen();
}

void PopupScreen::Hide() {
    parts_.StopAnimations();
    gameObject()->SetActive(false);
}

void PopupScreen::OkayClickEvent() {
    if (!PopupState()) return;
    ButtonSound::Play();
    if (Platform::Component* target = scriptName.Get()) {
        Platform::Handle<Platform::Component> h(target);
        // Runs after CALLBACK_DELAY, by which time the next queued box may already be up. The
        // handle is checked again then: a target that is gone is passed over silently, while one
        // of the wrong type is logged.
        Platform::Scheduler::Instance().Invoke(target, "PopupCallback", CALLBACK_DELAY, [h] {
            if (auto* r = dynamic_cast<PopupCallbackReceiver*>(h.Get())) r->PopupCallback();
            else if (h) Platform::LogWarning("PopupScreen: " + h->gameObject()->name() + " has no PopupCallback");
        });
    }
    // The answer belongs to this box only: take it before the callback can queue or show another.
    auto answer = std::move(optionEvent);
    optionEvent = nullptr;
    scriptName.Reset();
    // Hiding before the answer means a box requested by the callback can open at once. With B
    // waiting while A is answered, a callback that queues C makes B open, and C comes after it.
    Hide();
    if (answer) answer(DIALOG_OK);
    // Needed when the callback queued nothing; if it already opened a box, this call returns at
    // once.
    ShowNext();
}

void PopupScreen::NoClickEvent() {
    if (!PopupState()) return;
    ButtonSound::Play();
    auto answer = std::move(optionEvent);
    optionEvent = nullptr;
    // Declining drops the target without scheduling its PopupCallback; only an answer function
    // hears of a No.
    scriptName.Reset();
    Hide();
    if (answer) answer(DIALOG_NO);
    ShowNext();
}

void PopupScreen::Update(float /*deltaTime*/) {
    if (!PopupState()) return;
    // The network box, when up too, answers the keys first.
    if (NetErrorPopupScreen::Instance && NetErrorPopupScreen::Instance->PopupState()) return;
    // Escape is No (or closes a lone OK), Enter the box's confirming button; either key is used
    // up so the screen beneath does not act on it as well.
    if (Platform::Input::backKeyPressed()) {
        Platform::Input::UseKey(Platform::KeyCode::Escape);
        // For a lone OK this still reports DIALOG_NO, so a callback can tell Escape from a press
        // of the button.
        NoClickEvent();
    } else if (Platform::Input::GetKeyDown(Platform::KeyCode::Return)) {
        Platform::Input::UseKey(Platform::KeyCode::Return);
        OkayClickEvent();
    }
}

}  // namespace Quillora::UI
