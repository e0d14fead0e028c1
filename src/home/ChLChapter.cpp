/*
 * Fills one chapter row and turns its taps into a start, a restart question or the locked message.
 * Awake finds the parts and wires the taps; SetData then shows a chapter and keeps a copy in
 * chapterDetail, which the click handlers decide by. Start and restart both go through
 * ChapterLauncher::Send, and the chapter opens only in the callback that runs on success.
 */
#include "home/ChLChapter.h"

#include <cmath>

#include "app/ButtonSound.h"
#include "app/LoadingPanel.h"
#include "app/LocalizeFallback.h"
#include "app/Placeholders.h"
#include "app/PopupScreen.h"
#include "app/UiFind.h"
#include "app/Utils.h"
#include "home/ChapterLauncher.h"
#include "home/HomeScreen.h"

namespace Quillora::Home {

std::string ChLChapter::DurationText(float seconds) {
    // Written as a negation so that NaN also ends here instead of reaching lround.
    if (!(seconds > 0)) return "-";
    long minutes = std::lround(static_cast<double>(seconds) / 60.0);
    // 20 s rounds to 0 and is raised to 1, giving "0h1m"; 5100 s is 85 minutes, giving "1h25m";
    // 7200 s gives "2h", as zero minutes are left out.
    if (minutes < 1) minutes = 1;
    std::string text = std::to_string(minutes / 60) + "h";
    if (minutes % 60) text += std::to_string(minutes % 60) + "m";
    return text;
}

void ChLChapter::Awake() {
    auto* root = gameObject();
    txtChapterTitle = UI::FindPart<Platform::Text>(root, "Title");
    txtChapterSubtitle = UI::FindPart<Platform::Text>(root, "Subtitle");
    txtChapterDuration = UI::FindPart<Platform::Text>(root, "Duration");
    imgCheck = UI::FindPart<Platform::Image>(root, "Check");
    playIcon = root->Find("PlayIcon");
    btnReplay = root->Find("BtnReplay");
    lockIcon = root->Find("Lock");
    // The handlers hold a handle and test it, so a tap that arrives after the row is gone does
    // nothing.
    Platform::Handle<ChLChapter> self(this);
    UI::BindClick(root, "", [self] {
        if (self) self->PlayButtonClickEvent();
    });
    UI::BindClick(root, "BtnReplay", [self] {
        if (self) self->ReloadClickEvent();
    });
    UI::BindClick(root, "Lock", [self] {
        if (self) self->LockedChapterClickEvent();
    });
}

void ChLChapter::SetData(const ChaptersGroupResponse::Chapter& chapter) {
    if (txtChapterTitle)
        txtChapterTitle->text = Localization::Placeholders::Replace(Localize("CHAPTER_SLUG"), "slug", chapter.slug);
    if (txtChapterSubtitle) txtChapterSubtitle->text = chapter.title;
    if (txtChapterDuration) txtChapterDuration->text = DurationText(chapter.timestamp);
    if (imgCheck) imgCheck->color = Helpers::Utils::Color(chapter.completed ? COLOR_COMPLETED : COLOR_NOT_COMPLETED);
    chapterDetail = chapter;
    // Compared only here: when the current chapter changes, the row needs SetData again to move
    // the marker. The check mark and the play icon exclude each other.
    const bool isCurrent = chapter.id == HomeScreen::currentChapterId;
    if (imgCheck) imgCheck->gameObject()->SetActive(!isCurrent);
    if (playIcon) playIcon->SetActive(isCurrent);
    if (btnReplay) btnReplay->SetActive(chapter.can_restart);
    if (lockIcon) lockIcon->SetActive(chapter.locked.parent);
}

void ChLChapter::PlayButtonClickEvent() {
    // The lock wins over completion, so a chapter with both flags shows the locked message. A
    // completed one asks before restarting; the rest start at once.
    if (chapterDetail.locked.parent) LockedChapterClickEvent();
    else if (chapterDetail.completed) ReloadClickEvent();
    else StartChapter();
}

void ChLChapter::LockedChapterClickEvent() {
    if (!chapterDetail.locked.parent) return;
    if (auto* popup = UI::PopupScreen::Instance.Get())
        popup->DisplayPopupShow(Localize("CHAPTER_LOCKED_TITLE"), Localize("CHAPTER_LOCKED_TEXT"), nullptr, true, true);
}

void ChLChapter::ReloadClickEvent() {
    // A chapter behind a lock never reaches the server, whatever its other flags say.
    if (chapterDetail.locked.parent) {
        LockedChapterClickEvent();
        return;
    }
    Platform::Handle<ChLChapter> self(this);
    ChapterLauncher::AskRestart([self] {
        if (self) self->RestartChapter();
    });
}

void ChLChapter::StartChapter() {
    if (UI::LoadingPanel::instance) UI::LoadingPanel::instance->EnableDisableObject(true, true);
    // The answer comes later, when a rebuilt list may have destroyed this row, so the callback
    // owns a copy of the chapter and does not touch `this`.
    auto chapter = chapterDetail;
    ChapterLauncher::Send(chapter.id, false, [chapter] {
        ChapterLauncher::OpenChapter({std::to_string(chapter.id), chapter.slug, chapter.title});
        ChapterLauncher::TrackContentEvent("chapter_start");
    });
}

void ChLChapter::RestartChapter() {
    if (UI::LoadingPanel::instance) UI::LoadingPanel::instance->EnableDisableObject(true, true);
    auto chapter = chapterDetail;
    // `true` picks the restart endpoint and makes Send drop the chapter's history before this
    // callback opens it.
    ChapterLauncher::Send(chapter.id, true, [chapter] {
        ChapterLauncher::OpenChapter({std::to_string(chapter.id), chapter.slug, chapter.title});
        ChapterLauncher::TrackContentEvent("chapter_restart");
    });
}

void ChLChapter::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(txtChapterTitle);
    remap.Fix(txtChapterDuration);
    remap.Fix(txtChapterSubtitle);
    remap.Fix(imgCheck);
    remap.Fix(playIcon);
    remap.Fix(btnReplay);
    remap.Fix(lockIcon);
}

}  // namespace Quillora::Home
