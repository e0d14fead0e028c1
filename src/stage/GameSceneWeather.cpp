/*
 * Switches three groups of particle effects by comparing the weather of two steps. Bind must come
 * first, as it finds the groups; then for each step StartAdding moves the current weather to
 * prevState, SetWeather fills currState, and Anim_ApplyNewSceneView acts on the difference.
 * Weather that ends goes off at once, and new weather follows after a pause if anything ended.
 */
#include "stage/GameSceneWeather.h"

#include "platform/time/Scheduler.h"
#include "platform/world/ParticleSystem.h"

namespace Quillora::GamePlay {

using Platform::GameObject;
using Platform::ParticleSystem;

void GameSceneWeather::Bind() {
    instance = this;
    snow.clear();
    rain.clear();
    fire = nullptr;
    auto collect = [this](const char* group, std::vector<ParticleSystem*>& out) {
        // A missing group leaves its list empty and its parent handle unset, and Show then does
        // nothing for it.
        if (GameObject* g = gameObject()->Find(group)) g->GetComponentsInChildren(out, true);
    };
    collect("Snow", snow);
    collect("Rain", rain);
    std::vector<ParticleSystem*> fires;
    collect("Fire", fires);
    // Only the first fire system is kept; it is enough to find the group that holds the fire.
    if (!fires.empty()) fire = fires.front();
    // The groups are the parents of the designer's effects.
    if (!snow.empty()) snowParent = snow.front()->gameObject()->parent();
    if (!rain.empty()) rainParent = rain.front()->gameObject()->parent();
    if (fire) fireParent = fire->gameObject()->parent();
    for (auto* g : {&snowParent, &rainParent, &fireParent}) Show(*g, false);
}

void GameSceneWeather::Show(const Platform::Handle<GameObject>& group, bool on) {
    if (GameObject* g = group.Get()) g->SetActive(on);
}

void GameSceneWeather::EnableDisable(bool v) { gameObject()->SetActive(v); }

void GameSceneWeather::CustomInit() {
    // With both states clear, the next step's weather counts as new and is switched on.
    currState.Reset();
    prevState.Reset();
    // A chapter starts under a clear sky, whatever the last one ended with.
    for (auto* g : {&snowParent, &rainParent, &fireParent}) Show(*g, false);
}

void GameSceneWeather::StartAdding() {
    // The copy must come before the reset, or the comparison would lose what is on screen.
    currState.CopyTo(prevState);
    currState.Reset();
}

void GameSceneWeather::SetWeather(const GamePlayScreenState& state) {
    currState.isWeatherRain = state.weather.isWeatherRain;
    currState.isWeatherSnow = state.weather.isWeatherSnow;
    currState.isWeatherFire = state.weather.isWeatherFire;
}

float GameSceneWeather::Anim_ApplyNewSceneView() {
    float wait = 0;
    auto stop = [&](bool was, bool now, const Platform::Handle<GameObject>& group) {
        // From rain to snow, the rain goes off now and wait becomes 1, so the snow appears a
        // second later. From rain to rain with snow nothing stops, wait stays 0 and the snow
        // appears at once.
        if (was && !now) {
            Show(group, false);
            wait = TIME_WEATHER_CHANGE;
        }
    };
    stop(prevState.isWeatherFire, currState.isWeatherFire, fireParent);
    stop(prevState.isWeatherSnow, currState.isWeatherSnow, snowParent);
    stop(prevState.isWeatherRain, currState.isWeatherRain, rainParent);
    if (wait > 0)
        Platform::Scheduler::Instance().Invoke(this, "Anim_OpenNewWeather", TIME_WEATHER_CHANGE,
                                               [this] { Anim_OpenNewWeather(); });
    else Anim_OpenNewWeather();
    return wait;
}

// Reads the states when it runs, not when it was scheduled, so they must still describe the same
// change once the pause is over.
void GameSceneWeather::Anim_OpenNewWeather() {
    if (currState.isWeatherFire && !prevState.isWeatherFire) Show(fireParent, true);
    if (currState.isWeatherSnow && !prevState.isWeatherSnow) Show(snowParent, true);
    if (currState.isWeatherRain && !prevState.isWeatherRain) Show(rainParent, true);
}

}  // namespace Quillora::GamePlay
