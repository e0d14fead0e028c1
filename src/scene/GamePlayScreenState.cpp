/*
 * Holds what the game screen shows for one step and offers three ways to set it up: building
 * characters, resetting to an empty step and copying to another state. Copies share their lists
 * through shared pointers, so Reset replaces these lists and leaves the old ones to whoever still
 * holds them.
 */
#include "scene/GamePlayScreenState.h"

#include <utility>

namespace Quillora::GamePlay {

GamePlayScreenState::Character GamePlayScreenState::Character::NewStatic(std::string characterName, int npc_id,
                                                                         std::optional<std::string> mediaUrl) {
    Character c;
    c.isAnimation = false;
    c.characterName = std::move(characterName);
    c.npc_id = npc_id;
    c.mediaUrl = std::move(mediaUrl);
    return c;
}

GamePlayScreenState::Character GamePlayScreenState::Character::NewAnimated(std::string characterName, int npc_id,
                                                                           std::string animationName) {
    Character c;
    c.isAnimation = true;
    c.characterName = std::move(characterName);
    c.npc_id = npc_id;
    // The animation's name is stored in mediaUrl, so isAnimation must be checked before that field
    // is used as an address.
    c.mediaUrl = std::move(animationName);
    return c;
}

// Construction goes through Reset, so a new state equals a reset one; a field added later needs
// its line there.
GamePlayScreenState::GamePlayScreenState() { Reset(); }

void GamePlayScreenState::Reset() {
    isCallMode = false;
    isSMSMode = false;
    npc_id = 0;
    sceneHasNarrative = false;
    sceneHasNPC = false;
    sceneHasMe = false;
    sceneHasMeThoughts = false;
    sceneHasAnswers = false;
    sceneHasInputPanel = false;
    npcHeaderText.clear();
    text.clear();
    gender.clear();
    npcName.clear();
    npcFace.clear();
    npcZoom = false;
    // New lists rather than clearing in place: after CopyTo the previous step's state
    // shares these, and emptying them would silently wipe its answers.
    answerTexts = std::make_shared<std::vector<std::string>>();
    answerTextsValue = std::make_shared<std::vector<int>>();
    answerPrices = std::make_shared<std::vector<int>>();
    endOfChapter_Completed = false;
    endOfChapter_Next = -1;
    endOfChapter_NextSlug.clear();
    endOfChapter_NextTitle.clear();
    endOfChapter_Timestamp.clear();
    endOfChapter_currentTitle.clear();
    endOfChapter_currentSlug.clear();
    backgroundParallaxType = 0;
    weather = Weather{};
    sceneBackgroundUrl.clear();
    // The same rule holds here: after a copy with three characters, resetting the source leaves it
    // none and the copy still three.
    characters = std::make_shared<std::vector<Character>>();
    events_hasSound = false;
    events_soundUrl.clear();
    events_hasImage = false;
    events_imageUrl.clear();
    events_hasVibrate = false;
    events_vibrationPlan.clear();
    filters = std::make_shared<std::vector<std::string>>();
    sceneInputPanelPlaceholderText.clear();
    sceneInputPanelLabelText.clear();
}

void GamePlayScreenState::CopyTo(GamePlayScreenState& target) const {
    if (&target == this) return;
    // Text and flags are duplicated but lists are shared, so adding to a list through one state
    // shows in the other until either is reset.
    target = *this;
}

}  // namespace Quillora::GamePlay
