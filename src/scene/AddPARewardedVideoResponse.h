#pragma once

#include <nlohmann/json.hpp>

#include "net/BaseRootObject.h"

// The answer to the end-of-chapter video reward. Only the envelope's session block (the new
// counters and advert switches) is read; the payload travels but nothing depends on it.
namespace Quillora::GamePlay::AddPARewardedVideoResponse {

struct Payload {
    nlohmann::json reward;  // not read
    nlohmann::json avatar;  // not read
};

struct RootObject : Api::BaseRootObject {
    Payload payload;
};

void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);

}  // namespace Quillora::GamePlay::AddPARewardedVideoResponse
