#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

namespace Platform {

// HTTP over libcurl. Transfers run on one worker thread (curl multi: several in flight,
// connections kept alive and reused); responses are never cached. Every completion is posted
// to MainThreadQueue, so callbacks run on the main thread when the frame loop drains it,
// never on the worker.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    static HttpClient& Instance();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the transfer and returns its id (never 0). A refused request (unsupported method,
    // empty URL, malformed header) returns 0; its callback still receives the error on the main thread.
    uint64_t Send(HttpRequest request, Callback onComplete);
    // The callback of a cancelled request is never called, even when its answer has already
    // been queued for the main thread. Returns false when the id is unknown or already delivered.
    bool Cancel(uint64_t id);
    // Requests started and not yet delivered (or cancelled).
    size_t InFlight() const;
    // Stops the worker and joins it; transfers are aborted and their callbacks dropped.
    // The next Send starts a new worker.
    void Shutdown();

    static bool IsSupportedMethod(std::string_view method);

private:
    friend class EngineServices;
    HttpClient();
    struct Transfer;
    void EnsureWorker();
    void WorkerLoop();
    void Deliver(uint64_t id, HttpResponse response);
    void PostCompletion(HttpResponse response);

    mutable std::mutex mutex_;
    std::unordered_map<uint64_t, Callback> callbacks_;  // undelivered requests
    std::deque<std::unique_ptr<Transfer>> incoming_;    // waiting for the worker to add
    std::vector<uint64_t> cancelled_;                   // for the worker to remove
    uint64_t nextId_ = 1;
    bool stopping_ = false;
    void* multi_ = nullptr;  // CURLM*, owned by the worker's lifetime
    std::thread worker_;
};

}  // namespace Platform
