/*
 * Three independent flags, so a step may have several kinds of weather at once; Reset and CopyTo
 * must both cover any flag added here.
 */
#pragma once

namespace Quillora::GamePlay {

// Which weather a step shows.
class GameSceneWeatherState {
public:
    bool isWeatherRain = false;
    bool isWeatherSnow = false;
    bool isWeatherFire = false;

    void Reset() { isWeatherRain = isWeatherSnow = isWeatherFire = false; }
    void CopyTo(GameSceneWeatherState& target) const {
        target.isWeatherRain = isWeatherRain;
        target.isWeatherSnow = isWeatherSnow;
        target.isWeatherFire = isWeatherFire;
    }
};

}  // namespace Quillora::GamePlay
