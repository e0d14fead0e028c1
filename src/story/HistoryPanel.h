#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {
class ScrollRect;
class Text;
}  // namespace Platform

namespace Quillora::GamePlay {

class ChapterHistory;

// The reader's history over the gameplay screen: the chapter's lines so far, newest at the
// bottom, scrolled by dragging. Only the rows in sight (and half a view above and below) exist:
// a few rows made from the layout's template are moved and refilled as the list scrolls, so
// opening a chapter of thousands of lines costs what opening a short one does. Row heights
// are measured when a row first comes near the view (until then estimated from its length)
// and a few more each frame; the row at the top of the view keeps its place when heights
// above it turn out different from the estimate.
//
// Layout (assets/layouts/HistoryPanel.json): Backdrop, Panel/{Title, BtnClose, Empty,
// Scroll/Viewport/List/RowTemplate}.
class HistoryPanel : public Platform::ComponentT<HistoryPanel> {
public:
    static constexpr const char* LAYOUT_NAME = "HistoryPanel";
    // The list's margins and the gap between rows, in canvas units.
    static constexpr float PADDING_LEFT = 8.f, PADDING_RIGHT = 8.f, PADDING_TOP = 8.f, PADDING_BOTTOM = 24.f;
    static constexpr float SPACING = 18.f;
    // Rows kept ready beyond each edge of the view, in view heights.
    static constexpr float OVERSCAN = 0.5f;
    // Rows measured per frame in the background, newest first, so that the list's length
    // settles without a pause.
    static constexpr int IDLE_MEASURES = 48;
    // The canvas assumed before its first layout pass (the rows are measured again after it).
    static constexpr float NOMINAL_WIDTH = 720.f, NOMINAL_HEIGHT = 1280.f;

    // Builds the panel under `parent` (on top of its children), closed. Nullptr on failure.
    static HistoryPanel* Create(Platform::GameObject* parent);

    // Shows `history`, scrolled to its newest line.
    void Open(const ChapterHistory& history);
    void Close();
    bool IsOpen() const;
    // Called once the panel has closed (the player has control again).
    std::function<void()> onClosed;

    // The text of each row that exists now, oldest first (the lines in and near the view).
    std::vector<std::string> RowTexts() const;
    // The text of every entry shown by the list, oldest first.
    const std::vector<std::string>& EntryTexts() const { return texts_; }
    // Rows that exist (the pool), and the first and last entry they show.
    size_t BuiltRows() const { return pool_.size(); }
    int FirstBuiltEntry() const;
    int LastBuiltEntry() const;
    float ContentHeight() const;
    Platform::ScrollRect* scroll() const;

    void Awake() override;
    void Update(float deltaTime) override;

private:
    struct Row {
        Platform::Handle<Platform::GameObject> go;
        Platform::Handle<Platform::Text> text;
        int entry = -1;
    };
    void Bind();
    void Clear();
    // Places rows for the current scroll position; `toBottom` scrolls to the newest line first.
    void Refresh(bool toBottom);
    bool ViewSize(float& width, float& height, float& scale) const;
    void Estimate(float width, float scale);
    float EstimateHeight(const std::string& text) const;
    bool Measure(int entry);
    void Recount();
    float Top(int entry) const;  // from the content's top edge
    int EntryAt(float y) const;  // the entry whose row covers content depth y (or the next)
    void PlaceRows(int first, int last);

    Platform::Handle<Platform::GameObject> list_, template_, empty_;
    Platform::Handle<Platform::ScrollRect> scroll_;
    std::vector<Row> pool_;
    std::vector<std::string> texts_;
    std::vector<char> answer_, measured_;
    std::vector<float> heights_, tops_;
    float rowWidth_ = -1.f, scale_ = 0.f;
    float firstLine_ = 40.f, lineSkip_ = 40.f, charWidth_ = 15.f;
    int idleCursor_ = -1;
    int shownChapter_ = -1;
    bool bound_ = false;
};

}  // namespace Quillora::GamePlay
