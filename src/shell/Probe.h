#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Platform {
class Engine;
}

namespace Quillora {

// `quillora --probe METHOD URL`: sends one request through the request engine exactly as the
// game does and prints, as JSON lines, how each attempt was judged and what was delivered,
// so a server developer sees the client's view of their answers.
struct ProbeRequest {
    std::string method;
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

class Probe {
public:
    static int Run(Platform::Engine& engine, const ProbeRequest& request);
};

}  // namespace Quillora
