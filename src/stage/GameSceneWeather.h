#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "scene/GamePlayScreenState.h"
#include "stage/GameSceneWeatherState.h"

namespace Platform {
class ParticleSystem;
}

namespace Quillora::GamePlay {

// Rain, snow and fire over the stage. The effects are made once by the designer and only
// switched on and off by their group objects; a weather that two steps share keeps running.
class GameSceneWeather : public Platform::ComponentT<GameSceneWeather> {
public:
    static constexpr float TIME_WEATHER_CHANGE = 1.f;

    static inline Platform::Handle<GameSceneWeather> instance;

    std::vector<Platform::ParticleSystem*> snow;
    std::vector<Platform::ParticleSystem*> rain;
    Platform::ParticleSystem* fire = nullptr;
    Platform::Handle<Platform::GameObject> snowParent, rainParent, fireParent;
    GameSceneWeatherState currState, prevState;

    // Takes the effects under "Snow", "Rain" and "Fire" of this object; the groups start off.
    void Bind();
    void EnableDisable(bool v);
    void CustomInit();
    void StartAdding();
    void SetWeather(const GamePlayScreenState& state);
    float Anim_ApplyNewSceneView();
    void Anim_OpenNewWeather();
    void CleanForEndOfChapter() {}
    void Anim_SceneAnimNew() {}

private:
    static void Show(const Platform::Handle<Platform::GameObject>& group, bool on);
};

}  // namespace Quillora::GamePlay
