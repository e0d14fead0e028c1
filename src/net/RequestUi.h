#pragma once

#include <functional>

namespace Quillora::Api {

// What the request engine needs from the interface above it: the loading panel around a
// request, and the player's say once the silent retries are spent. The application root
// installs its own; without one the engine shows nothing and resends while retries remain.
class RequestUi {
public:
    virtual ~RequestUi() = default;
    virtual void ShowLoading(bool show, bool blockInput) = 0;
    // Returns the retries left after the player's answer (0: the request is dropped).
    virtual int AskToRetry(int retryCounter, std::function<void()> retryEvent) = 0;
};

}  // namespace Quillora::Api
