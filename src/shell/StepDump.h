#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "scene/GamePlayScreenState.h"

namespace Quillora::GamePlay {

// Every field of a state, under its own name; a character without picture has a null
// "mediaUrl".
nlohmann::json StateToJson(const GamePlayScreenState& state);

// How a step document parses: the resulting state as JSON. A text that is not a JSON
// object gives {"error": "..."} instead.
nlohmann::json InspectStep(const std::string& documentText);

}  // namespace Quillora::GamePlay
