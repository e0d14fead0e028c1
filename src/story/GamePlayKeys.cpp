/*
 * Turns key presses into actions on the gameplay screen. Update looks for a key going down, asks
 * ScreenTakesKeys whether play is uncovered, and only then passes the press on as a tap, a sent
 * answer or a switch of reading aloud. Between frames it keeps nothing but the handle to the
 * screen.
 */
#include "story/GamePlayKeys.h"

#include "app/BackStackManager.h"
#include "app/NetErrorPopupScreen.h"
#include "app/PopupScreen.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "story/GamePlayPhoneCall.h"
#include "story/GamePlayPhoneSMS.h"
#include "story/GamePlayScreen.h"
#include "story/ReaderSettings.h"

namespace Quillora::GamePlay {

namespace {
// True as well when go is root itself; a null on either side gives false.
bool Under(const Platform::GameObject* go, const Platform::GameObject* root) {
    for (; go && root; go = go->parent())
        if (go == root) return true;
    return false;
}
}  // namespace

void GamePlayKeys::RemapReferences(const Platform::ReferenceRemap& remap) { remap.Fix(screen); }

bool GamePlayKeys::ScreenTakesKeys() const {
    GamePlayScreen* s = screen.Get();
    if (!s || !s->gameObject()->activeInHierarchy() || GamePlayScreen::isOpenChildObject) return false;
    if (BackStackManager::Exists() && BackStackManager::Instance().PeekScene() != s) return false;
    if (UI::PopupScreen::Instance && UI::PopupScreen::Instance->PopupState()) return false;
    if (UI::NetErrorPopupScreen::Instance && UI::NetErrorPopupScreen::Instance->PopupState()) return false;
    // Whatever a tap at the centre would reach must belong to play.
    const Platform::Rect r = s->gameObject()->transform.screenRect;
    // For a screenRect at 0, 0 that is 1080 by 1920 this tests the point 540, 960.
    Platform::GameObject* hit = Platform::EventSystem::current().RaycastTop({r.x + r.width / 2, r.y + r.height / 2});
    if (!hit) return true;
    if (Under(hit, s->gameObject())) return true;
    // The phones are tested by themselves, as they need not lie below the screen's own object.
    if (auto* sms = s->smsPhone.Get(); sms && Under(hit, sms->gameObject())) return true;
    if (auto* call = s->callPhone.Get(); call && Under(hit, call->gameObject())) return true;
    return false;
}

void GamePlayKeys::Update(float /*deltaTime*/) {
    using Platform::Input;
    using Platform::KeyCode;
    if (Input::GetKeyDown(KeyCode::V) && !Platform::EventSystem::current().focused() && ScreenTakesKeys()) {
        ReaderSettings::SetReadAloud(!ReaderSettings::ReadAloud());
        screen->ApplyReaderSettings();
        return;
    }
    const bool enter = Input::GetKeyDown(KeyCode::Return);
    const bool next = enter || Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::RightArrow);
    // The cover test comes last, so its raycast runs only when one of these keys went down.
    if (!next || Platform::EventSystem::current().focused() || !ScreenTakesKeys()) return;
    GamePlayScreen* s = screen.Get();
    const auto shown = [](const Platform::Handle<Platform::GameObject>& panel) {
        return panel && panel->activeInHierarchy();
    };
    // With the line still being typed the press goes through, even with the answers up.
    if (shown(s->parts.answersPanel) && !s->isTextTyping) return;
    if (shown(s->parts.inputPanel) && !s->isTextTyping) {
        if (enter) s->OnInputDataOK();
        return;
    }
    Input::UseKey(KeyCode::Return);
    s->OnPointerClick({});
}

}  // namespace Quillora::GamePlay
