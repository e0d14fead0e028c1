#pragma once

#include "scene/GamePlayScreenState.h"

namespace Quillora::GamePlay {

class GameSceneView;
class GameSceneWeather;

// Describes one step to the stage, in the order the gameplay screen uses: first what the
// step shows (background, characters), then, once the previous bubbles are gone, the
// weather, the filters, the speaker and the phone modes. Pictures come through the
// view's sprite loader.
class SceneStaging {
public:
    static void StartStep(GameSceneView& view, GameSceneWeather* weather);
    static void AddElements(GameSceneView& view, const GamePlayScreenState& state);
    static void ShowElements(GameSceneView& view, GameSceneWeather* weather, const GamePlayScreenState& state);
    // The longer of the stage's and the weather's change.
    static float Apply(GameSceneView& view, GameSceneWeather* weather);
};

}  // namespace Quillora::GamePlay
