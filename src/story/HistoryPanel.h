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
// bottom, scrolled by dragging. Rows are made from the layout's template once and kept, so
// opening again only adds the lines that came since.
//
// Layout (assets/layouts/HistoryPanel.json): Backdrop, Panel/{Title, BtnClose, Empty,
// Scroll/Viewport/List/RowTemplate}.
class HistoryPanel : public Platform::ComponentT<HistoryPanel> {
public:
    static constexpr const char* LAYOUT_NAME = "HistoryPanel";

    // Builds the panel under `parent` (on top of its children), closed. Nullptr on failure.
    static HistoryPanel* Create(Platform::GameObject* parent);

    // Shows `history`, scrolled to its newest line.
    void Open(const ChapterHistory& history);
    void Close();
    bool IsOpen() const;
    // Called once the panel has closed (the player has control again).
    std::function<void()> onClosed;

    // The text of each shown row, oldest first.
    std::vector<std::string> RowTexts() const;
    Platform::ScrollRect* scroll() const;

    void Awake() override;

private:
    void Bind();
    void Clear();

    Platform::Handle<Platform::GameObject> list_, template_, empty_;
    Platform::Handle<Platform::ScrollRect> scroll_;
    std::vector<Platform::Handle<Platform::Text>> rows_;
    int shownChapter_ = -1;
    bool bound_ = false;
};

}  // namespace Quillora::GamePlay
