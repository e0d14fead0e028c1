#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Quillora::Home {

// The road from a chosen chapter to its title curtain, shared by the home screen and the
// chapter rows: the start or restart request, the common answer checks, the restart
// question, and the opening of the curtain with the gameplay music.
class ChapterLauncher {
public:
    // Sends PUT start (or restart) of `chapterId`. On success the home screen's current
    // chapter becomes the answer's `session.avatar.chapter_id`, the energy read-outs take the
    // answer's counters, and `onStarted` runs. A session that ended or server errors (shown
    // under the endpoint's name, back to home on OK) stop here.
    // One start at a time: while one is in flight, another Send is ignored and returns false.
    static bool Send(int chapterId, bool restart, std::function<void()> onStarted);
    static bool StartInFlight();
    // Replaces the top screen with the chapter title curtain and starts the gameplay music.
    static void OpenChapter(const std::vector<std::string>& parameters);
    // "CHAPTER_RESTART_TITLE" / "CHAPTER_RESTART_TEXT" with Yes and No; `onYes` on Yes only.
    static void AskRestart(std::function<void()> onYes);
    // The logout question of the Back key: "LOG_OUT" / "LOGOUT_TEXT", No and OK.
    static void AskLogout(std::function<void()> onOk);
    // A message box or the rating prompt is open: navigation taps are ignored meanwhile.
    static bool IsPopupOrRatePromptOpen();
    static void TrackContentEvent(const std::string& name);
};

}  // namespace Quillora::Home
