/*
 * Builds the chapter rows of one season and folds them on a header tap. Awake has to find the
 * template and the container before SetData can clone a row for each chapter. The handles kept in
 * `list` let the tap reach the rows again, and `val` tells whether they are shown.
 */
#include "home/ChLSeason.h"

#include "app/ButtonSound.h"
#include "app/UiFind.h"
#include "app/Utils.h"
#include "home/ChLChapter.h"

namespace Quillora::Home {

void ChLSeason::Awake() {
    auto* root = gameObject();
    text = UI::FindPart<Platform::Text>(root, "Header/Title");
    chapterContainer = root->Find("Chapters");
    chapterTemplate = root->Find("RowTemplate");
    if (chapterTemplate) chapterTemplate->SetActive(false);
    Platform::Handle<ChLSeason> self(this);
    UI::BindClick(root, "Header", [self] {
        if (self) self->ResetChilds();
    });
}

void ChLSeason::SetData(const std::string& title, const std::vector<ChaptersGroupResponse::Chapter>& chapters) {
    if (text) text->text = title;
    list.clear();
    if (!chapterTemplate || !chapterContainer) return;
    for (const auto& chapter : chapters) {
        auto* go = Helpers::Utils::Instantiate(*chapterTemplate, chapterContainer.Get(), -1);
        if (!go) continue;
        go->SetName("Chapter" + std::to_string(chapter.id));
        // The template was switched off in Awake. The row is active and has its component before
        // SetData, which fills the parts that the row's own Awake finds.
        go->SetActive(true);
        auto* row = go->AddComponent<ChLChapter>();
        row->SetData(chapter);
        list.push_back(row);
    }
}

void ChLSeason::ResetChilds() {
    // `val` starts as true, so the first tap folds: the rows go inactive and the chevron turns to
    // 90.
    val = !val;
    ButtonSound::Play();
    for (auto& row : list)
        if (row) row->gameObject()->SetActive(val);
    // Chevron points down while open.
    if (auto* chevron = gameObject()->Find("Header/Chevron")) chevron->transform.localRotation = val ? 0.f : 90.f;
    // The layout pass of the next frame resizes the container and moves the seasons below.
}

void ChLSeason::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(text);
    remap.Fix(chapterTemplate);
    remap.Fix(chapterContainer);
    for (auto& h : list) remap.Fix(h);
}

}  // namespace Quillora::Home
