#pragma once

#include <array>
#include <string>

#include "platform/gfx/Texture.h"

namespace Quillora::GamePlay {

// One description of the stage: background, the ten character slots, the speaker and the
// filters. The scene view keeps two of them and plays only what differs.
class GameSceneViewState {
public:
    static constexpr int SLOTS = 10;

    int numberOfCharacters = 0;
    int zoomed = -1;
    std::array<std::string, SLOTS> chName{};
    std::array<int, SLOTS> chNpcId{};
    std::array<std::string, SLOTS> animations{};
    std::string chFocus;
    std::array<Platform::SpritePtr, SLOTS> sp{};
    std::array<bool, SLOTS> isAnim{};

    bool filterBlack = false;
    bool filterBlackAndWhite = false;
    bool filterBlood = false;
    bool filterFlashback = false;
    bool filterBlur = false;
    bool filterTrauma = false;
    bool filterDrunk = false;
    bool filterThought = false;

    bool isSceneFadeInEffect = false;
    Platform::SpritePtr spBackground;
    std::string face;
    int parallaxType = 0;

    GameSceneViewState() { Reset(); }
    void Reset();
    void CopyTo(GameSceneViewState& target) const;
    // Slot of the character among the first numberOfCharacters, or -1.
    int SlotOf(const std::string& name) const;
};

}  // namespace Quillora::GamePlay
