#pragma once

#include <functional>
#include <string>

#include "app/AppEvent.h"
#include "app/PopupCallbackReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {
class Button;
class Image;
class Text;
}  // namespace Platform

namespace Quillora {
class CustomScreen;
}

namespace Quillora::GamePlay {

class GamePlayScreenState;

// The panel over the gameplay screen when a chapter is completed: it names the finished
// chapter and its completion time and lets the player go to the chapter list, go home, share
// the achievement, or watch a rewarded video for energy and go straight on to the next chapter.
//
// Layout "EndOfChapter":
//   DlgBackground                       imgDlgBackground
//   Card/Title, Card/ChapterNum, Card/ChapName, Card/TimeStamp
//   Card/Offer/RewardText, Card/Offer/RewardButton      the watch-video offer
//   Card/Buttons/BtnListOfChapters, Card/Buttons/BtnHome, Card/BtnShare
class EndOfChapter : public Platform::ComponentT<EndOfChapter>, public UI::PopupCallbackReceiver {
public:
    static constexpr const char* LAYOUT_NAME = "EndOfChapter";
    static constexpr const char* BACKGROUND_RESOURCE = "Default/chapter-background";
    static constexpr float SHOW_AGAIN_DELAY = 2.f;
    static constexpr const char* INVOKE_SHOW_AGAIN = "ShowPanel";
    static constexpr const char* ANALYTICS_DETAIL = "At End of Chapter";

    static inline Platform::Handle<EndOfChapter> Instance;

    // Where the panel's actions lead, set by the application as those screens come to exist.
    static inline Platform::Handle<CustomScreen> chaptersListScreen;
    // The social-network manager's link share; unset, the social network stand-in is used.
    static inline std::function<void(const std::string& caption)> shareLink;
    // Analytics content events (name, description); unset, they are only logged.
    static inline std::function<void(const std::string& name, const std::string& description)> trackContentEvent;

    // Builds the panel from its layout under `parent` (the gameplay screen's object, so that it
    // is drawn over the play area), hidden.
    static EndOfChapter* Create(Platform::GameObject* parent);

    Platform::Handle<Platform::Image> imgDlgBackground;
    Platform::Handle<Platform::Text> rewardText;
    Platform::Handle<Platform::Button> rewardButton;
    Platform::Handle<Platform::Text> timeStampText;
    Platform::Handle<Platform::Text> chapterNum;
    Platform::Handle<Platform::Text> chapName;
    Platform::Handle<Platform::Button> btnListOfChapters;
    Platform::Handle<Platform::Button> btnHome;
    Platform::Handle<Platform::Button> btnShare;

    int nextChapterValue = -1;
    std::string nextChapterValue_Slug;
    std::string nextChapterValue_Title;
    std::string endOfChapter_Timestamp;
    std::string endOfChapter_currentTitle;
    std::string endOfChapter_currentSlug;

    // Copies the chapter's closing data from a step that completes it.
    void SetChapterData(const GamePlayScreenState& state);
    void OnChapterEnded();
    void OnListOfChapters();
    void OnHomeScreen();
    void OnNoClickEvent();
    void OnYesClickEvent();
    void ShareClickEvent();
    bool IsShown() const;
    // True between asking for a video and the first of its two events.
    bool IsWaitingForVideo() const { return watchedId_ != 0; }

    // The "no video" message box needs nothing more: the panel stays.
    void PopupCallback() override {}

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void Bind();
    // Shrinks the card on short (landscape) screens so that it always fits whole.
    void FitCard();
    void ShowPanel(bool show);
    void SetOfferVisible(bool visible);
    void Unsubscribe();
    void OnVideoWatchedCompletely();
    void OnVideoClosed();
    void RequestReward();
    void LoadNextChapter();
    void ReplaceTop(CustomScreen* screen, const std::vector<std::string>& params);
    void Track(const std::string& name);
    void PlayClick();

    AppEvent::Id watchedId_ = 0;
    AppEvent::Id closedId_ = 0;
};

}  // namespace Quillora::GamePlay
