/*
 * Reads the answer to the video reward: the common envelope, then a payload whose two members are
 * kept as raw JSON instead of typed fields.
 */
#include "scene/AddPARewardedVideoResponse.h"

#include "net/JsonRead.h"

namespace Quillora::GamePlay::AddPARewardedVideoResponse {

void FromJson(const nlohmann::json& j, Payload& out) {
    out.reward = Api::JsonRead::Any(j, "reward");
    out.avatar = Api::JsonRead::Any(j, "avatar");
}

void FromJson(const nlohmann::json& j, RootObject& out) {
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    Api::JsonRead::ObjectInto(j, "payload", out.payload);
}

}  // namespace Quillora::GamePlay::AddPARewardedVideoResponse
