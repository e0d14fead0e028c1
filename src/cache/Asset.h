#pragma once

#include <string>

#include "cache/LocalDateTime.h"

namespace Quillora::Helpers {

// One download request: where to fetch a file and how to keep it.
struct Asset {
    std::string srcUrl;
    // When the request was built; kept for the caller, the cache never reads it.
    DateTime timeCreated{};
    // The downloaded file goes stale after AssetCache::EXPIRY_HOURS.
    bool isExpirable = false;
    // Readable part of the stored file's name; empty takes the URL's last path segment.
    std::string forceLocalFileName;
};

}  // namespace Quillora::Helpers
