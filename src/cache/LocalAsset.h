#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "cache/LocalDateTime.h"

namespace Quillora::Helpers {

// One entry of the disk index. The field names are also the JSON member names, in this order.
struct LocalAsset {
    // Name in the cache folder, or for a packaged file its path under the streaming assets.
    std::string fileName;
    DateTime timeCreated{};
    bool isExpirable = false;
    bool isAsStreamingAsset = false;

    nlohmann::ordered_json ToJson() const;
    // nullopt when a member is missing or of the wrong type.
    static std::optional<LocalAsset> FromJson(const nlohmann::json& j);
};

}  // namespace Quillora::Helpers
