#pragma once

#include <functional>
#include <map>
#include <string>

namespace Quillora {

// Tags for the push-notification service. Until the push service is wired, tags are only
// recorded here; the push manager installs a sink when it starts and then receives them.
class PushTags {
public:
    using Sink = std::function<void(const std::string& key, const std::string& value)>;

    static void AddTag(const std::string& key, const std::string& value);
    static void SetSink(Sink sink);
    // Every tag set so far, last value per key.
    static const std::map<std::string, std::string>& Recorded();
    static void Reset();
};

}  // namespace Quillora
