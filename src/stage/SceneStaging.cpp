#include "stage/SceneStaging.h"

#include <algorithm>
#include <string>

#include "stage/GameSceneView.h"
#include "stage/GameSceneWeather.h"

namespace Quillora::GamePlay {

void SceneStaging::StartStep(GameSceneView& view, GameSceneWeather* weather) {
    view.StartAdding();
    if (weather) weather->StartAdding();
}

void SceneStaging::AddElements(GameSceneView& view, const GamePlayScreenState& state) {
    view.SetBackgroundParallaxType(state.backgroundParallaxType);
    if (!state.sceneBackgroundUrl.empty() && view.spriteLoader)
        view.SetBackground(view.spriteLoader(state.sceneBackgroundUrl));
    view.SetNumberOfCharacters(0);
    if (!state.characters) return;
    for (const auto& c : *state.characters) {
        if (c.isAnimation) {
            view.AddCharacterAnimation(c.characterName, c.npc_id, c.mediaUrl.value_or(""));
        } else {
            Platform::SpritePtr sprite;
            if (c.mediaUrl && view.spriteLoader) sprite = view.spriteLoader(*c.mediaUrl);
            view.AddCharacterImage(c.characterName, c.npc_id, sprite);
        }
    }
}

void SceneStaging::ShowElements(GameSceneView& view, GameSceneWeather* weather, const GamePlayScreenState& state) {
    if (weather) weather->SetWeather(state);
    if (state.filters) {
        auto has = [&](const char* name) {
            return std::find(state.filters->begin(), state.filters->end(), name) != state.filters->end();
        };
        if (has("black")) view.SetFilter_Black();
        if (has("black-and-white")) view.SetFilter_Grayscale();
        if (has("blood")) view.SetFilter_Blood();
        if (has("flashback")) view.SetFilter_Flashback();
        if (has("blur")) view.SetFilter_Blur();
        if (has("trauma")) view.SetFilter_Trauma();
        if (has("drunk")) view.SetFilter_Drunk();
        if (has("thoughts")) view.SetFilter_Thought();
    }
    if (state.sceneHasNPC) {
        view.SetFocusOn(state.npcName);
        if (state.npcZoom) view.SetZoomInCharacter(state.npcName);
        if (state.npcFace == "hide" || state.npcFace == "voice") view.SetHideCharacter(state.npcName);
        view.SetFace(state.npcFace);
    }
    if (state.isCallMode || state.isSMSMode) view.ForceNoCharacters();
}

float SceneStaging::Apply(GameSceneView& view, GameSceneWeather* weather) {
    const float v = view.Anim_ApplyNewSceneView();
    const float w = weather ? weather->Anim_ApplyNewSceneView() : 0.f;
    return std::max(v, w);
}

}  // namespace Quillora::GamePlay
