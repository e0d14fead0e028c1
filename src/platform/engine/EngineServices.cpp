/*
 * Creates the four services in one heap block on first use and exposes them through references.
 */
#include "platform/engine/EngineServices.h"

#include "platform/core/MainThreadQueue.h"
#include "platform/http/HttpClient.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenManager.h"

namespace Platform {

// Members are built top to bottom and destroyed bottom to top.
struct EngineServices::Owned {
    MainThreadQueue queue;
    HttpClient http;
    Scheduler scheduler;
    TweenManager tweens;
};

EngineServices& EngineServices::Get() {
    static EngineServices services(std::make_unique<Owned>());
    return services;
}

// The references bind to objects on the heap, so moving the pointer leaves them valid. owned_ is
// declared last and so initialised last; the lines before it still need the pointer.
EngineServices::EngineServices(std::unique_ptr<Owned> owned)
    : queue(owned->queue),
      http(owned->http),
      scheduler(owned->scheduler),
      tweens(owned->tweens),
      owned_(std::move(owned)) {}

// Defaulted here because deleting Owned needs its full definition.
EngineServices::~EngineServices() = default;

}  // namespace Platform
