#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillora::GamePlay {

// The flat record of one step, as the gameplay screen, the phones, the stage and the weather
// read it. The lists are held by shared pointers: `CopyTo` shares them with the target, and
// `filters` is the plan's own list.
class GamePlayScreenState {
public:
    struct Weather {
        bool isWeatherRain = false;
        bool isWeatherSnow = false;
        bool isWeatherFire = false;
    };

    struct Character {
        bool isAnimation = false;
        std::string characterName;
        int npc_id = 0;
        // The picture's cache key, or the animation name when `isAnimation`; absent for a
        // character without picture.
        std::optional<std::string> mediaUrl;

        static Character NewStatic(std::string characterName, int npc_id, std::optional<std::string> mediaUrl);
        static Character NewAnimated(std::string characterName, int npc_id, std::string animationName);
    };

    GamePlayScreenState();

    // Every field back to its value before any step. Every list is replaced by a new empty
    // one, so a state that shares lists through CopyTo keeps what it holds.
    void Reset();
    // Every field into `target`; lists by reference.
    void CopyTo(GamePlayScreenState& target) const;

    bool isCallMode = false;
    bool isSMSMode = false;
    int npc_id = 0;
    bool sceneHasNarrative = false;
    bool sceneHasNPC = false;
    bool sceneHasMe = false;
    bool sceneHasMeThoughts = false;
    bool sceneHasAnswers = false;
    bool sceneHasInputPanel = false;
    std::string npcHeaderText;
    std::string text;
    std::string gender;
    std::string npcName;
    std::string npcFace;
    bool npcZoom = false;
    std::shared_ptr<std::vector<std::string>> answerTexts;
    std::shared_ptr<std::vector<int>> answerTextsValue;
    // The energy each answer costs, in the order of answerTexts (0: free).
    std::shared_ptr<std::vector<int>> answerPrices;
    bool endOfChapter_Completed = false;
    int endOfChapter_Next = -1;
    std::string endOfChapter_NextSlug;
    std::string endOfChapter_NextTitle;
    std::string endOfChapter_Timestamp;
    std::string endOfChapter_currentTitle;
    std::string endOfChapter_currentSlug;
    int backgroundParallaxType = 0;
    Weather weather;
    std::string sceneBackgroundUrl;
    std::shared_ptr<std::vector<Character>> characters;
    bool events_hasSound = false;
    std::string events_soundUrl;
    bool events_hasImage = false;
    std::string events_imageUrl;
    bool events_hasVibrate = false;
    std::string events_vibrationPlan;
    std::shared_ptr<std::vector<std::string>> filters;
    std::string sceneInputPanelPlaceholderText;
    std::string sceneInputPanelLabelText;
};

}  // namespace Quillora::GamePlay
