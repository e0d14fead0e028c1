/*
 * Sends a chapter's start or restart request, applies the answer to the session state, and puts up
 * the restart and logout questions. None of the public functions calls another: each step hands
 * over through a callback, so a caller can send from the restart question's yes and open the
 * curtain once the start is reported. The state kept here is one request gate, shared by starts
 * and restarts; the managers, the popup and the home services are looked up anew at each use.
 */
#include "home/ChapterLauncher.h"

#include <memory>

#include "app/AudioManager.h"
#include "app/BackStackManager.h"
#include "app/GameManager.h"
#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "app/RequestGate.h"
#include "home/HomeScreen.h"
#include "home/HomeServices.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/time/Scheduler.h"
#include "scene/ChapterDataResponse.h"
#include "story/ChapterHistory.h"

namespace Quillora::Home {

namespace {

// Home's play button and every chapter row start chapters through here.
UI::RequestGate& StartGate() {
    // Built on first use and kept for the rest of the run, so Send and StartInFlight look at the
    // same gate.
    static UI::RequestGate gate;
    return gate;
}

}  // namespace

bool ChapterLauncher::StartInFlight() { return StartGate().InFlight(); }

bool ChapterLauncher::Send(int chapterId, bool restart, std::function<void()> onStarted) {
    auto* gm = GameManager::Instance.Get();
    // The manager is tested first, so a call without one returns false and leaves the gate free.
    // Once TryEnter succeeds, the gate stays taken until the answer's callback leaves it.
    if (!gm || !StartGate().TryEnter()) return false;
    auto request = std::make_shared<Api::CSRequestHelper>(
        restart ? Api::RestApi::getAPI_ChapterRestart(chapterId) : Api::RestApi::getAPI_ChapterStart(chapterId), "PUT");
    request->Headers = gm->gameData->buildAuthDict();
    // A restart is paid for: every attempt of this one carries one key, so a retry after a lost
    // answer is answered again instead of charged again. A new tap is a new restart.
    if (restart) request->MakeIdempotent();
    const std::string header = restart ? "getAPI_ChapterRestart" : "getAPI_ChapterStart";
    Api::ClientServerManager::SendServerCall<GamePlay::ChapterDataResponse::RootObject>(
        request,
        std::function<void(const GamePlay::ChapterDataResponse::RootObject&)>(
            [header, restart, chapterId,
             onStarted = std::move(onStarted)](const GamePlay::ChapterDataResponse::RootObject& root) {
                // Left before any check, so an ended session, a server error or a vanished manager
                // can't keep later starts shut out.
                StartGate().Leave();
                auto* gm = GameManager::Instance.Get();
                if (!gm) return;
                if (gm->Response_IsLoggedOut(root)) return;
                if (GameManager::Response_HasErrors(root)) {
                    gm->Response_ShowErrors(header, root, true);
                    return;
                }
                // Without an avatar in the answer, the current chapter and the counters stay as
                // they were and onStarted still runs.
                if (root.session && root.session->avatar) {
                    const auto& a = *root.session->avatar;
                    HomeScreen::currentChapterId = a.chapter_id;
                    gm->gameData->UpdateEnergyInfo(a.energy_daily, a.energy_premium, a.coins);
                }
                if (root.session && root.session->ads) gm->UpdateSessionAdsData(*root.session->ads);
                // A restarted chapter is read from its beginning: its history goes.
                if (restart) GamePlay::ChapterHistory::Remove(gm->gameData ? gm->getGameData().GetUserId() : 0, chapterId);
                // Runs last, so the callback already sees the new current chapter and counters,
                // and a restarted chapter's history is gone.
                if (onStarted) onStarted();
            }),
        true, false);
    return true;
}

void ChapterLauncher::OpenChapter(const std::vector<std::string>& parameters) {
    // A false result only adds a log line; the music below starts either way.
    const bool opened = HomeServices::Current().OpenChapterTitle(parameters);
    if (!opened)
        Platform::LogInfo("chapter title screen not installed; chapter " + (parameters.empty() ? "?" : parameters[0]) +
                          " would open now");
    Audio::AudioManager::Instance().PlayGamePlayMusic();
}

void ChapterLauncher::AskRestart(std::function<void()> onYes) {
    auto* popup = UI::PopupScreen::Instance.Get();
    // With no popup screen the question is dropped and onYes never runs.
    if (!popup) return;
    popup->DisplayPopupShow(Localize("CHAPTER_RESTART_TITLE"), Localize("CHAPTER_RESTART_TEXT"),
                            std::function<void(int)>([onYes = std::move(onYes)](int answer) {
                                if (answer == UI::PopupScreen::DIALOG_OK && onYes) onYes();
                            }),
                            false, false);
}

void ChapterLauncher::AskLogout(std::function<void()> onOk) {
    // Asked from the Back key: the box opens on the next frame, or the message box would
    // take this same key press as its answer.
    Platform::Scheduler::Instance().Invoke(nullptr, "AskLogout", 0.f, [onOk = std::move(onOk)] {
        auto* popup = UI::PopupScreen::Instance.Get();
        // Tested when the scheduled call fires, not when it was requested: a box opened in between
        // stays, and the logout question is dropped.
        if (!popup || popup->PopupState()) return;
        popup->DisplayPopupShow(Localize("LOG_OUT"), Localize("LOGOUT_TEXT"),
                                std::function<void(int)>([onOk](int answer) {
                                    if (answer == UI::PopupScreen::DIALOG_OK && onOk) onOk();
                                }),
                                false, true);
    });
}

bool ChapterLauncher::IsPopupOrRatePromptOpen() {
    // The handle is tested before it is followed, and an open box answers without asking the
    // services.
    if (UI::PopupScreen::Instance && UI::PopupScreen::Instance->PopupState()) return true;
    return HomeServices::Current().IsRatePromptOpen();
}

void ChapterLauncher::TrackContentEvent(const std::string& name) {
    HomeServices::Current().TrackContentEvent(name, "");
}

}  // namespace Quillora::Home
