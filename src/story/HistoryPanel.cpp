/*
 * Shows a chapter's history as rows cloned from a template in the layout. Create loads the layout
 * and attaches the component, and Bind finds the parts and wires the clicks once. Open then brings
 * the rows level with the history, relying on row i standing for entry i, and Close hides the
 * panel and reports it.
 */
#include "story/HistoryPanel.h"

#include "app/ButtonSound.h"
#include "app/UiFind.h"
#include "app/Utils.h"
#include "platform/core/Log.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "story/ChapterHistory.h"

namespace Quillora::GamePlay {

namespace {

const Platform::Color kAnswerColor{0.996f, 0.800f, 0.420f, 1.f};

// Choices and typed answers start with an arrow, typed ones also in quotes. A line gets its
// speaker in front, or stands alone when there is none.
std::string RowText(const HistoryEntry& e) {
    switch (e.kind) {
        case HistoryEntry::Kind::Choice:
            return "\u2192 " + e.text;
        case HistoryEntry::Kind::Typed:
            return "\u2192 \u201C" + e.text + "\u201D";
        default:
            return e.speaker.empty() ? e.text : e.speaker + ": " + e.text;
    }
}

}  // namespace

HistoryPanel* HistoryPanel::Create(Platform::GameObject* parent) {
    if (!parent) return nullptr;
    auto built = Platform::LayoutLoader::Load(LAYOUT_NAME);
    if (!built) {
        Platform::LogError(std::string("layout ") + LAYOUT_NAME + ": " + built.error);
        return nullptr;
    }
    Platform::GameObject* go = parent->AddChild(std::move(built.root));
    return go ? go->AddComponent<HistoryPanel>() : nullptr;
}

void HistoryPanel::Awake() {
    Bind();
    gameObject()->SetActive(false);
}

void HistoryPanel::Bind() {
    // Both Awake and Open come here; the flag keeps the click handlers from being added twice.
    if (bound_) return;
    bound_ = true;
    auto* root = gameObject();
    list_ = root->Find("Panel/Scroll/Viewport/List");
    template_ = root->Find("Panel/Scroll/Viewport/List/RowTemplate");
    empty_ = root->Find("Panel/Empty");
    scroll_ = UI::FindPart<Platform::ScrollRect>(root, "Panel/Scroll");
    if (!list_ || !template_ || !scroll_)
        Platform::LogError("HistoryPanel layout lacks its list, row template or scroll view");
    // The handlers hold a handle rather than a bare pointer, and test it before each use.
    Platform::Handle<HistoryPanel> self(this);
    UI::BindClick(root, "Backdrop", [self] {
        if (self) self->Close();
    });
    UI::BindClick(root, "Panel/BtnClose", [self] {
        ButtonSound::Play();
        if (self) self->Close();
    });
}

void HistoryPanel::Clear() {
    for (auto& row : rows_)
        if (row) Platform::GameObject::Destroy(row->gameObject());
    rows_.clear();
}

void HistoryPanel::Open(const ChapterHistory& history) {
    Bind();
    // Another chapter, or fewer entries than rows, means the rows no longer match the history, so
    // they are rebuilt from nothing.
    if (history.ChapterId() != shownChapter_ || history.Entries().size() < rows_.size()) {
        Clear();
        shownChapter_ = history.ChapterId();
    }
    gameObject()->SetAsLastSibling();
    gameObject()->SetActive(true);
    const auto& entries = history.Entries();
    if (template_ && list_) {
        rows_.reserve(entries.size());
        // Starts at the first entry without a row: with 5 rows and 8 entries, it makes rows for
        // entries 5 to 7. If a clone fails, the next opening resumes there.
        for (size_t i = rows_.size(); i < entries.size(); ++i) {
            auto* go = Helpers::Utils::Instantiate(*template_, list_.Get(), -1);
            if (!go) break;
            go->SetActive(true);
            auto* text = go->GetComponent<Platform::Text>();
            if (text) {
                text->text = RowText(entries[i]);
                if (entries[i].kind != HistoryEntry::Kind::Line) text->color = kAnswerColor;
            }
            // Added even when the clone has no text component, to keep row and entry indexes in
            // step.
            rows_.emplace_back(text);
        }
    }
    if (empty_) empty_->SetActive(entries.empty());
    if (scroll_) {
        // Leftover scrolling is stopped first so it cannot carry the list away from the bottom,
        // which is position 0.
        scroll_->StopMovement();
        scroll_->SetVerticalNormalizedPosition(0.f);
    }
}

void HistoryPanel::Close() {
    // Closing a closed panel does nothing, so onClosed runs once per opening.
    if (!IsOpen()) return;
    gameObject()->SetActive(false);
    if (onClosed) onClosed();
}

bool HistoryPanel::IsOpen() const { return gameObject()->activeSelf(); }

Platform::ScrollRect* HistoryPanel::scroll() const { return scroll_.Get(); }

std::vector<std::string> HistoryPanel::RowTexts() const {
    std::vector<std::string> out;
    for (const auto& row : rows_)
        if (row) out.push_back(row->text);
    return out;
}

}  // namespace Quillora::GamePlay
