#pragma once

#include "scene/GamePlayScreenState.h"

namespace Quillora::GamePlay {

class GameSceneView;
class GameSceneWeather;

// Describes one step to the stage. The gameplay screen calls these in this order, with its
// bubbles in between; the step preview, the tests and the benchmarks stage a step through
// Stage(), which makes the same calls at once:
//   StartStep → AddElements (background, characters) → [previous bubbles fade out] →
//   ShowElements (weather, filters, the speaker, the phone modes) → Apply.
// Pictures come through the view's sprite loader. A missing view or weather is skipped.
class SceneStaging {
public:
    // A new step begins: the stage and the weather keep what they show as the picture to change from.
    static void StartStep(GameSceneView* view, GameSceneWeather* weather);
    // What the step shows: its background and characters in the step's order. With
    // `avatarFullScreen` the dressed avatar fills the screen, so an avatar step shows no characters.
    static void AddElements(GameSceneView& view, const GamePlayScreenState& state, bool avatarFullScreen);
    // Once the previous bubbles are gone: the weather, the filters, the speaker (SetupNPC) and,
    // in a phone mode, an empty stage.
    static void ShowElements(GameSceneView* view, GameSceneWeather* weather, const GamePlayScreenState& state);
    // The speaker on stage: focused, zoomed in when asked, hidden when only heard, with its face.
    static void SetupNPC(GameSceneView& view, const GamePlayScreenState& state);
    // Starts the change to the new picture; the longer of the stage's and the weather's change.
    static float Apply(GameSceneView* view, GameSceneWeather* weather);
    // A whole step at once, without bubbles and with no dressed avatar: the seconds its change takes.
    static float Stage(GameSceneView& view, GameSceneWeather* weather, const GamePlayScreenState& state);

    // The speaker is heard but not seen (face "hide" or "voice").
    static bool IsVoice(const GamePlayScreenState& state);
    // A "me" or thoughts step: the player's avatar speaks or thinks.
    static bool IsAvatarStep(const GamePlayScreenState& state);
};

}  // namespace Quillora::GamePlay
