#pragma once

#include <string>

#include "home/ChaptersGroupResponse.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillora::Home {

// One chapter row of the chapter list: its number, its length, the completion mark or the
// marker of the current chapter, the replay button, and the lock of a chapter not yet open.
//   Title, Subtitle, Duration, Check, PlayIcon, BtnReplay, Lock
class ChLChapter : public Platform::ComponentT<ChLChapter> {
public:
    static constexpr const char* COLOR_COMPLETED = "#44692A";
    static constexpr const char* COLOR_NOT_COMPLETED = "#D9D9D9";

    Platform::Handle<Platform::Text> txtChapterTitle;
    Platform::Handle<Platform::Text> txtChapterDuration;
    Platform::Handle<Platform::Text> txtChapterSubtitle;
    Platform::Handle<Platform::Image> imgCheck;
    Platform::Handle<Platform::GameObject> playIcon;
    Platform::Handle<Platform::GameObject> btnReplay;
    Platform::Handle<Platform::GameObject> lockIcon;
    ChaptersGroupResponse::Chapter chapterDetail;

    // "-" for no length; otherwise hours then minutes, rounded to the nearest minute and at
    // least one minute: "0h25m", "1h", "1h25m".
    static std::string DurationText(float seconds);

    void SetData(const ChaptersGroupResponse::Chapter& chapter);
    void PlayButtonClickEvent();
    void ReloadClickEvent();
    void LockedChapterClickEvent();

    void Awake() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void StartChapter();
    void RestartChapter();
};

}  // namespace Quillora::Home
