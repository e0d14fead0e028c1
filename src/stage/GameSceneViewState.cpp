/*
 * Holds the plain data of one stage picture and the three operations on it: emptying, copying and
 * looking up a character. The constructor goes through Reset, so a new state and a cleared one are
 * equal. Reset and CopyTo list the fields by hand, so a new field has to be added to both or it
 * will leak from one step into the next.
 */
#include "stage/GameSceneViewState.h"

namespace Quillora::GamePlay {

void GameSceneViewState::Reset() {
    numberOfCharacters = 0;
    zoomed = -1;
    for (int i = 0; i < SLOTS; ++i) {
        chName[i].clear();
        // An empty slot holds -1, not the 0 that the array's own initialiser gives.
        chNpcId[i] = -1;
        sp[i].reset();
        animations[i].clear();
        isAnim[i] = false;
    }
    chFocus.clear();
    isSceneFadeInEffect = false;
    spBackground.reset();
    face.clear();
    parallaxType = 0;
    filterBlack = filterBlackAndWhite = filterBlood = filterFlashback = false;
    filterBlur = filterTrauma = filterDrunk = filterThought = false;
}

void GameSceneViewState::CopyTo(GameSceneViewState& target) const {
    if (&target == this) return;
    // Element by element into the target's own arrays, so nothing is shared afterwards.
    target.numberOfCharacters = numberOfCharacters;
    target.zoomed = zoomed;
    for (int i = 0; i < SLOTS; ++i) {
        target.chName[i] = chName[i];
        target.chNpcId[i] = chNpcId[i];
        target.animations[i] = animations[i];
        target.sp[i] = sp[i];
        target.isAnim[i] = isAnim[i];
    }
    target.chFocus = chFocus;
    target.filterBlack = filterBlack;
    target.filterBlackAndWhite = filterBlackAndWhite;
    target.filterBlood = filterBlood;
    target.filterFlashback = filterFlashback;
    target.filterBlur = filterBlur;
    target.filterTrauma = filterTrauma;
    target.filterDrunk = filterDrunk;
    target.filterThought = filterThought;
    target.isSceneFadeInEffect = isSceneFadeInEffect;
    target.spBackground = spBackground;
    target.face = face;
    target.parallaxType = parallaxType;
}

int GameSceneViewState::SlotOf(const std::string& name) const {
    // Slots at or past numberOfCharacters are ignored even if they hold a name: with a count of 2,
    // only slots 0 and 1 are searched. The second test keeps a count above SLOTS inside the array,
    // and of two equal names the lower slot wins.
    for (int i = 0; i < numberOfCharacters && i < SLOTS; ++i)
        if (chName[i] == name) return i;
    return -1;
}

}  // namespace Quillora::GamePlay
