/*
 * At start, draws a hue, saturation and value at random, converts them to RGB and writes the
 * result to the main camera, if there is one.
 */
#include "stage/RandomCameraColor.h"

#include <cmath>
#include <random>

#include "platform/world/Camera.h"

namespace Quillora::Helpers {

Platform::Color RandomCameraColor::FromHsv(float h, float s, float v) {
    // Keeps only the fraction, so hue 1 becomes 0, the same red, and negative hues wrap round.
    h = h - std::floor(h);
    const float c = v * s;
    const float hp = h * 6.f;
    // For hue 0.5, saturation 0.5 and value 0.8, c is 0.4, hp is 3 and x is 0.4. Sector 3 sets
    // green and blue to 0.4, and adding m, also 0.4, gives (0.4, 0.8, 0.8).
    const float x = c * (1 - std::fabs(std::fmod(hp, 2.f) - 1));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp) % 6) {
        case 0:
            r = c;
            g = x;
            break;
        case 1:
            r = x;
            g = c;
            break;
        case 2:
            g = c;
            b = x;
            break;
        case 3:
            g = x;
            b = c;
            break;
        case 4:
            r = x;
            b = c;
            break;
        default:
            r = c;
            b = x;
            break;
    }
    const float m = v - c;
    return {r + m, g + m, b + m, 1};
}

void RandomCameraColor::Start() {
    std::mt19937 rng(seed ? seed : std::random_device{}());
    auto u = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    if (Platform::Camera* cam = Platform::Camera::Main())
        cam->backgroundColor = FromHsv(u(0, 1), u(0.5f, 0.7f), u(0.7f, 0.8f));
}

}  // namespace Quillora::Helpers
