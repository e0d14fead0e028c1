#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Platform {

class Scene;
class GameObject;

// Describes objects for the automation interface: path, active, visible, alpha, rectangle
// (frame pixels, x y width height) and the text they show.
class TreeDump {
public:
    static nlohmann::json Tree(Scene& scene);
    static nlohmann::json Describe(Scene& scene, const std::string& path);
    static nlohmann::json DescribeObject(const GameObject& go);
    // Canvas-group alpha down the parents, times the object's own graphic alpha.
    static float EffectiveAlpha(const GameObject& go);
};

}  // namespace Platform
