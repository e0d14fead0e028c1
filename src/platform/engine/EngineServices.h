#pragma once

#include <memory>

namespace Platform {

class MainThreadQueue;
class HttpClient;
class Scheduler;
class TweenManager;

// The engine's process-wide services, owned in one place and in the order they depend on
// each other: the main-thread queue first (worker threads post to it), then the HTTP client
// (its worker), the scheduler and the tweens. They are created together on first use and
// destroyed in the reverse order at exit, so no worker can post to a queue that is gone.
// The classes' `Instance()` accessors read from here.
class EngineServices {
public:
    static EngineServices& Get();
    ~EngineServices();

    MainThreadQueue& queue;
    HttpClient& http;
    Scheduler& scheduler;
    TweenManager& tweens;

private:
    struct Owned;
    explicit EngineServices(std::unique_ptr<Owned> owned);
    std::unique_ptr<Owned> owned_;
};

}  // namespace Platform
