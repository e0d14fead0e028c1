/*
 * Shows a chapter's entries as a scrolling list drawn by a small pool of reused row objects. Open
 * appends new entries to parallel vectors that share one index, and Recount sums their heights
 * into tops_. Refresh then picks the range around the view, measures it and has PlaceRows fill the
 * rows; scroll events and Update go through the same path. The hidden template is both the source
 * of new rows and the probe on which text is measured. A change to heights_ must reach tops_
 * before positions are read, either through the shift in Measure or through Recount.
 */
#include "story/HistoryPanel.h"

#include <algorithm>
#include <cmath>

#include "app/ButtonSound.h"
#include "app/UiFind.h"
#include "app/Utils.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "story/ChapterHistory.h"

namespace Quillora::GamePlay {

namespace HistoryPanelRows {

const Platform::Color kAnswerColor{0.996f, 0.800f, 0.420f, 1.f};

std::string RowText(const HistoryEntry& e) {
    switch (e.kind) {
        case HistoryEntry::Kind::Choice:
            return "\u2192 " + e.text;
        case HistoryEntry::Kind::Typed:
            return "\u2192 \u201C" + e.text + "\u201D";
        default:
            // A line without a speaker stands alone, with no leading colon.
            return e.speaker.empty() ? e.text : e.speaker + ": " + e.text;
    }
}

size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace HistoryPanelRows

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
    // Both Awake and Open come here; the flag keeps the listeners from being added twice. It is
    // set before the lookups, so absent parts are not searched for again and their handles stay
    // empty, which later code tests.
    if (bound_) return;
    bound_ = true;
    auto* root = gameObject();
    list_ = root->Find("Panel/Scroll/Viewport/List");
    template_ = root->Find("Panel/Scroll/Viewport/List/RowTemplate");
    empty_ = root->Find("Panel/Empty");
    scroll_ = UI::FindPart<Platform::ScrollRect>(root, "Panel/Scroll");
    if (!list_ || !template_ || !scroll_)
        Platform::LogError("HistoryPanel layout lacks its list, row template or scroll view");
    if (template_) template_->SetActive(false);
    // The callbacks hold a handle instead of `this`, so they do nothing once the panel is gone.
    Platform::Handle<HistoryPanel> self(this);
    if (scroll_)
        scroll_->onValueChanged.AddListener([self](Platform::Vector2) {
            if (self && self->IsOpen()) self->Refresh(false);
        });
    UI::BindClick(root, "Backdrop", [self] {
        if (self) self->Close();
    });
    UI::BindClick(root, "Panel/BtnClose", [self] {
        ButtonSound::Play();
        if (self) self->Close();
    });
}

void HistoryPanel::Clear() {
    for (auto& row : pool_)
        if (row.go) Platform::GameObject::Destroy(row.go.Get());
    pool_.clear();
    texts_.clear();
    answer_.clear();
    measured_.clear();
    heights_.clear();
    tops_.clear();
    // A negative width stops Update and makes the next Refresh estimate every height afresh.
    rowWidth_ = -1.f;
}

void HistoryPanel::Open(const ChapterHistory& history) {
    Bind();
    const auto& entries = history.Entries();
    // Another chapter, or fewer entries than were already taken, means the stored rows no longer
    // match. Otherwise the stored ones are trusted without comparison: with 40 stored and 45 in
    // the history, only entries 40 to 44 are added.
    if (history.ChapterId() != shownChapter_ || entries.size() < texts_.size()) {
        Clear();
        shownChapter_ = history.ChapterId();
    }
    gameObject()->SetAsLastSibling();
    gameObject()->SetActive(true);
    // Only what came since the last opening is taken; rows are made when they come into view.
    texts_.reserve(entries.size());
    for (size_t i = texts_.size(); i < entries.size(); ++i) {
        texts_.push_back(HistoryPanelRows::RowText(entries[i]));
        answer_.push_back(entries[i].kind != HistoryEntry::Kind::Line);
        measured_.push_back(0);
        heights_.push_back(EstimateHeight(texts_.back()));
    }
    // Background measuring restarts at the newest entry; those already measured are skipped.
    idleCursor_ = static_cast<int>(texts_.size()) - 1;
    Recount();
    if (empty_) empty_->SetActive(entries.empty());
    if (scroll_) scroll_->StopMovement();
    Refresh(true);
    // Position 0 is the bottom. This comes after Refresh, which has just set the content's height.
    if (scroll_) scroll_->SetVerticalNormalizedPosition(0.f);
}

void HistoryPanel::Close() {
    // A second call does nothing, so onClosed runs once per closing, with the panel already
    // hidden.
    if (!IsOpen()) return;
    gameObject()->SetActive(false);
    if (onClosed) onClosed();
}

bool HistoryPanel::IsOpen() const { return gameObject()->activeSelf(); }

Platform::ScrollRect* HistoryPanel::scroll() const { return scroll_.Get(); }

void HistoryPanel::Update(float /*deltaTime*/) {
    if (texts_.empty() || rowWidth_ <= 0) return;
    // Settle the list's length a few rows a frame, newest first; the view keeps its place.
    for (int n = 0; n < IDLE_MEASURES && idleCursor_ >= 0; --idleCursor_)
        if (!measured_[static_cast<size_t>(idleCursor_)]) {
            Measure(idleCursor_);
            ++n;
        }
    // Runs even when nothing is left to measure, so a change of screen size is noticed while the
    // panel is open.
    Refresh(false);
}

bool HistoryPanel::ViewSize(float& width, float& height, float& scale) const {
    if (!scroll_ || !list_) return false;
    auto* canvas = gameObject()->GetComponentInParent<Platform::Canvas>();
    Platform::Vector2 size{NOMINAL_WIDTH, NOMINAL_HEIGHT};
    scale = 1.f;
    if (canvas && canvas->hasLayout() && canvas->scaleFactor() > 0) {
        size = canvas->size();
        scale = canvas->scaleFactor();
    }
    // Worked out from the canvas down rather than read from the last layout pass, which has not
    // seen a panel that opens this frame (or a screen that turned since it last showed).
    std::vector<const Platform::GameObject*> chain;
    for (const Platform::GameObject* go = scroll_->viewportObject(); go && !go->GetComponent<Platform::Canvas>();
         go = go->parent())
        chain.push_back(go);
    // Outermost first, because each object's size is worked out from that of its parent.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) size = (*it)->transform.SizeIn(size);
    width = size.x;
    height = size.y;
    return width > 0 && height > 0;
}

void HistoryPanel::Estimate(float width, float scale) {
    Platform::Text* probe = template_ ? template_->GetComponent<Platform::Text>() : nullptr;
    if (!probe) return;
    const auto height = [&](const std::string& s) {
        probe->text = s;
        return probe->CalculateLayoutSizes(1, {width, 0}, scale).preferred;
    };
    firstLine_ = std::max(1.f, height("Ag"));
    // Two lines minus one gives the height each further line adds, including the spacing between
    // lines.
    lineSkip_ = std::max(1.f, height("Ag\nAg") - firstLine_);
    probe->text = "the quick brown fox jumps over the lazy dog, THE QUICK BROWN FOX";
    const float sample = probe->CalculateLayoutSizes(0, {0, 0}, scale).preferred;
    // The sample is plain ASCII, so its byte count equals its character count.
    charWidth_ = std::max(1.f, sample / static_cast<float>(probe->text.size()));
    probe->text.clear();
}

// Assumes evenly filled lines of average characters. With the initial metrics (40, 40, 15) and
// width 600, 100 characters need 1500 / 600 = 2.5, so 3 lines and a height of 120. Empty text
// still counts as one line.
float HistoryPanel::EstimateHeight(const std::string& text) const {
    const float width = rowWidth_ > 0 ? rowWidth_ : 600.f;
    const float chars = static_cast<float>(HistoryPanelRows::CodePoints(text));
    const float lines = std::max(1.f, std::ceil(chars * charWidth_ / width));
    return firstLine_ + (lines - 1.f) * lineSkip_;
}

// Returns true only if the height changed, which tells Refresh that its range may have moved. An
// entry is measured once per width and scale; without a probe or a width it stays unmeasured.
bool HistoryPanel::Measure(int entry) {
    const auto i = static_cast<size_t>(entry);
    Platform::Text* probe = template_ ? template_->GetComponent<Platform::Text>() : nullptr;
    if (measured_[i] || !probe || rowWidth_ <= 0) return false;
    measured_[i] = 1;
    probe->text = texts_[i];
    const float h = probe->CalculateLayoutSizes(1, {rowWidth_, 0}, scale_).preferred;
    probe->text.clear();
    if (std::fabs(h - heights_[i]) < 0.01f) return false;
    // Every row below moves by the difference.
    const float d = h - heights_[i];
    heights_[i] = h;
    // Every later top, and the content's end (the last slot), moves with it.
    for (size_t k = i + 1; k < tops_.size(); ++k) tops_[k] += d;
    return true;
}

// Heights of 40 and 80 give tops 8 and 66, then 66 + 80 + 24 = 170 as the content's height.
void HistoryPanel::Recount() {
    tops_.resize(texts_.size() + 1);
    float y = PADDING_TOP;
    for (size_t i = 0; i < texts_.size(); ++i) {
        tops_[i] = y;
        y += heights_[i] + SPACING;
    }
    // The sentinel: the content's height.
    tops_[texts_.size()] = texts_.empty() ? 0.f : y - SPACING + PADDING_BOTTOM;
}

float HistoryPanel::Top(int entry) const { return tops_[static_cast<size_t>(entry)]; }

float HistoryPanel::ContentHeight() const { return tops_.empty() ? 0.f : tops_.back(); }

// A depth in the gap under a row gives the next row; depths outside the content give the first or
// last entry. The list must not be empty, or the result is -1.
int HistoryPanel::EntryAt(float y) const {
    // The first row whose bottom edge lies below depth y.
    const int n = static_cast<int>(texts_.size());
    int lo = 0, hi = n;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (tops_[static_cast<size_t>(mid)] + heights_[static_cast<size_t>(mid)] <= y) lo = mid + 1;
        else hi = mid;
    }
    return std::min(lo, n - 1);
}

void HistoryPanel::Refresh(bool toBottom) {
    if (!list_ || texts_.empty()) {
        // An empty range frees and hides every pooled row.
        PlaceRows(0, -1);
        if (list_) list_->transform.sizeDelta.y = 0;
        return;
    }
    float width = 0, height = 0, scale = 0;
    if (!ViewSize(width, height, scale)) return;
    const float rowWidth = width - PADDING_LEFT - PADDING_RIGHT;
    Platform::RectTransform& content = list_->transform;
    // The content moves up as the list scrolls, so this is the depth at which the view starts.
    float pos = content.anchoredPosition.y;
    // The row at the top of the view and how far above it the view starts: it stays put.
    int anchor = EntryAt(std::max(0.f, pos));
    float anchorOffset = pos - Top(anchor);
    if (std::fabs(rowWidth - rowWidth_) > 0.01f || scale != scale_) {
        // A new width (first opening, a turned screen): every height is estimated again.
        rowWidth_ = rowWidth;
        scale_ = scale;
        Estimate(rowWidth, scale);
        for (size_t i = 0; i < texts_.size(); ++i) {
            measured_[i] = 0;
            heights_[i] = EstimateHeight(texts_[i]);
        }
        idleCursor_ = static_cast<int>(texts_.size()) - 1;
        Recount();
    }
    int first = 0, last = -1;
    // Measuring can shift the range and bring unmeasured rows into it, so the steps repeat until
    // no height changes, at most 8 times.
    for (int pass = 0; pass < 8; ++pass) {
        const float total = ContentHeight();
        if (toBottom) pos = std::max(0.f, total - height);
        else pos = Top(anchor) + anchorOffset;
        // Content shorter than the view stays at 0.
        pos = std::clamp(pos, 0.f, std::max(0.f, total - height));
        // A view 1000 high at depth 2000 covers depths 1500 to 3500.
        first = EntryAt(pos - OVERSCAN * height);
        last = EntryAt(pos + height * (1.f + OVERSCAN));
        bool changed = false;
        for (int i = first; i <= last; ++i) changed |= Measure(i);
        if (!changed) break;
    }
    content.sizeDelta.y = ContentHeight();
    if (std::fabs(content.anchoredPosition.y - pos) > 0.01f) content.anchoredPosition.y = pos;
    PlaceRows(first, last);
}

// Rows that already show an entry in the range keep it; the others are refilled before a new one
// is cloned. An empty range is passed as last < first.
void HistoryPanel::PlaceRows(int first, int last) {
    // Rows whose entry left the range are free for the entries that came into it.
    std::vector<size_t> free;
    std::vector<char> has(last >= first ? static_cast<size_t>(last - first + 1) : 0, 0);
    for (size_t r = 0; r < pool_.size(); ++r) {
        Row& row = pool_[r];
        if (row.entry >= first && row.entry <= last && row.go) has[static_cast<size_t>(row.entry - first)] = 1;
        else free.push_back(r);
    }
    for (int i = first; i <= last; ++i) {
        Row* row = nullptr;
        const auto k = static_cast<size_t>(i);
        if (has[static_cast<size_t>(i - first)]) {
            for (Row& r : pool_)
                if (r.entry == i) row = &r;
        } else if (!free.empty()) {
            row = &pool_[free.back()];
            free.pop_back();
        } else if (template_) {
            Platform::GameObject* go = Helpers::Utils::Instantiate(*template_, list_.Get(), -1);
            if (!go) break;
            pool_.push_back({go, go->GetComponent<Platform::Text>(), -1});
            // Taken after the push, since growing the pool may move its rows.
            row = &pool_.back();
        }
        if (!row || !row->go) continue;
        Platform::GameObject* go = row->go.Get();
        // Text and colour are set only when the row changes entry, but the placement below is
        // redone each time because heights above may have changed.
        if (row->entry != i) {
            row->entry = i;
            if (Platform::Text* text = row->text.Get()) {
                text->text = texts_[k];
                const Platform::Color base = template_ && template_->GetComponent<Platform::Text>()
                                                 ? template_->GetComponent<Platform::Text>()->color
                                                 : Platform::Color::White();
                // The plain colour is set too, since a reused row may still have the answer
                // colour.
                text->color = answer_[k] ? HistoryPanelRows::kAnswerColor : base;
            }
        }
        go->SetActive(true);
        auto& t = go->transform;
        t.anchorMin = {0, 1};
        t.anchorMax = {1, 1};
        t.pivot = {0.5f, 1};
        t.anchoredPosition = {(PADDING_LEFT - PADDING_RIGHT) / 2, -Top(i)};
        // The anchors stretch across the list, so the width is a difference: a list 400 wide gives
        // rows of 384.
        t.sizeDelta = {-(PADDING_LEFT + PADDING_RIGHT), heights_[k]};
    }
    for (size_t r : free) {
        // Entry -1 marks a spare row, which the queries below pass over.
        pool_[r].entry = -1;
        if (pool_[r].go) pool_[r].go->SetActive(false);
    }
}

int HistoryPanel::FirstBuiltEntry() const {
    int best = -1;
    for (const Row& r : pool_)
        if (r.entry >= 0 && (best < 0 || r.entry < best)) best = r.entry;
    return best;
}

int HistoryPanel::LastBuiltEntry() const {
    int best = -1;
    for (const Row& r : pool_) best = std::max(best, r.entry);
    return best;
}

std::vector<std::string> HistoryPanel::RowTexts() const {
    // The pool is in order of creation, not of entries, so the rows are sorted before their texts
    // are read.
    std::vector<const Row*> shown;
    for (const Row& r : pool_)
        if (r.entry >= 0 && r.text) shown.push_back(&r);
    std::sort(shown.begin(), shown.end(), [](const Row* a, const Row* b) { return a->entry < b->entry; });
    std::vector<std::string> out;
    for (const Row* r : shown) out.push_back(r->text->text);
    return out;
}

}  // namespace Quillora::GamePlay
