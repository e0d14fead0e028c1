/*
 * Translates a parsed step into calls on the view and the weather. StartStep opens a new
 * description in both, AddElements and ShowElements fill it in, and Apply starts the visible
 * change and returns how long it takes. The class keeps no state of its own, so the order of the
 * calls is the caller's duty.
 */
#include "stage/SceneStaging.h"

#include <algorithm>
#include <string>

#include "stage/GameSceneView.h"
#include "stage/GameSceneWeather.h"

namespace Quillora::GamePlay {

void SceneStaging::StartStep(GameSceneView* view, GameSceneWeather* weather) {
    if (view) view->StartAdding();
    if (weather) weather->StartAdding();
}

void SceneStaging::AddElements(GameSceneView& view, const GamePlayScreenState& state, bool avatarFullScreen) {
    // The parser leaves every step at 0 (no drift); a type the step does carry is honoured.
    view.SetBackgroundParallaxType(state.backgroundParallaxType);
    // Without an address or a loader the view is given no background for this step.
    if (!state.sceneBackgroundUrl.empty() && view.spriteLoader)
        view.SetBackground(view.spriteLoader(state.sceneBackgroundUrl));
    // Set before the early returns below, so a step that shows no characters has still told the
    // view so. An avatar step leaves only after its background is set.
    view.SetNumberOfCharacters(0);
    if (avatarFullScreen && IsAvatarStep(state)) return;
    if (!state.characters) return;
    for (const auto& c : *state.characters) {
        if (c.isAnimation) {
            view.AddCharacterAnimation(c.characterName, c.npc_id, c.mediaUrl.value_or(""));
        } else {
            // A character without a picture or a loader is still added, with a null sprite.
            Platform::SpritePtr sprite;
            if (c.mediaUrl && !c.mediaUrl->empty() && view.spriteLoader) sprite = view.spriteLoader(*c.mediaUrl);
            view.AddCharacterImage(c.characterName, c.npc_id, sprite);
        }
    }
}

void SceneStaging::ShowElements(GameSceneView* view, GameSceneWeather* weather, const GamePlayScreenState& state) {
    if (weather) weather->SetWeather(state);
    if (!view) return;
    if (state.filters) {
        // Each name is tested on its own, so filters can combine, and a name not listed here is
        // ignored.
        auto has = [&](const char* name) {
            return std::find(state.filters->begin(), state.filters->end(), name) != state.filters->end();
        };
        if (has("black")) view->SetFilter_Black();
        if (has("black-and-white")) view->SetFilter_Grayscale();
        if (has("blood")) view->SetFilter_Blood();
        if (has("flashback")) view->SetFilter_Flashback();
        if (has("blur")) view->SetFilter_Blur();
        if (has("trauma")) view->SetFilter_Trauma();
        if (has("drunk")) view->SetFilter_Drunk();
        if (has("thoughts")) view->SetFilter_Thought();
    }
    if (state.sceneHasNPC) SetupNPC(*view, state);
    // Comes after the speaker's setup, so a phone mode has the last word on the characters.
    if (state.isCallMode || state.isSMSMode) view->ForceNoCharacters();
}

void SceneStaging::SetupNPC(GameSceneView& view, const GamePlayScreenState& state) {
    view.SetFocusOn(state.npcName);
    if (state.npcZoom) view.SetZoomInCharacter(state.npcName);
    // A voice still gets the focus, and the zoom if asked, before it is hidden.
    if (IsVoice(state)) view.SetHideCharacter(state.npcName);
    view.SetFace(state.npcFace);
}

float SceneStaging::Apply(GameSceneView* view, GameSceneWeather* weather) {
    const float v = view ? view->Anim_ApplyNewSceneView() : 0.f;
    const float w = weather ? weather->Anim_ApplyNewSceneView() : 0.f;
    // Both changes start together, so the step lasts as long as the slower one: 0.5 s for the view
    // and 1 s for the weather give 1 s, not 1.5.
    return std::max(v, w);
}

float SceneStaging::Stage(GameSceneView& view, GameSceneWeather* weather, const GamePlayScreenState& state) {
    StartStep(&view, weather);
    // With false here, even an avatar step adds its characters.
    AddElements(view, state, false);
    ShowElements(&view, weather, state);
    return Apply(&view, weather);
}

bool SceneStaging::IsVoice(const GamePlayScreenState& state) {
    return state.npcFace == "hide" || state.npcFace == "voice";
}

bool SceneStaging::IsAvatarStep(const GamePlayScreenState& state) {
    return state.sceneHasMe || state.sceneHasMeThoughts;
}

}  // namespace Quillora::GamePlay
