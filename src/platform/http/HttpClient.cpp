/*
 * Runs HTTP transfers on one worker thread and hands each outcome to a callback through the
 * main-thread queue. Send files the callback under a new id and queues a Transfer; the worker
 * picks it up, drives it with the curl multi handle and posts the response, which Deliver matches
 * to its callback by id. The callback map decides what is still wanted: once an id leaves it, a
 * late answer is dropped. The mutex guards the maps, queues, stop flag and multi handle pointer
 * shared between callers and the worker, while running transfers belong to the worker alone.
 */
#include "platform/http/HttpClient.h"
#include "platform/engine/EngineServices.h"

#include "platform/http/CurlLibrary.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Strings.h"

namespace Platform {

namespace {

bool HasHeader(const HttpRequest& r, std::string_view name) {
    for (auto& h : r.headers)
        if (Strings::EqualsIgnoreCase(h.first, name)) return true;
    return false;
}

// Only reached once Send has found libcurl loaded (handles exist only after that).
const CurlApi& HttpCurl() { return *CurlLibrary::Api(); }

}  // namespace

// One request with everything libcurl points into while it runs: the body, the error buffer and
// the object itself as callback argument. It must therefore stay at one address until its easy
// handle is gone, which is why it is held by unique_ptr and never moved itself.
struct HttpClient::Transfer {
    uint64_t id = 0;
    HttpRequest request;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::chrono::steady_clock::time_point started;
    size_t bodyLimit = 0;
    bool bodyTooLarge = false;

    ~Transfer() {
        // The handle goes first because libcurl keeps only a pointer to the header list. The
        // request body and error buffer are members, so they outlive this destructor's body and
        // with it the handle.
        if (easy) HttpCurl().easy_cleanup(easy);
        if (headerList) HttpCurl().slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        // The sum may reach the limit but not pass it: with a limit of 8388608 and 8388600 bytes
        // held, a chunk of 8 is kept and a chunk of 9 aborts the transfer.
        if (t->response.body.size() + n > t->bodyLimit) {
            // Returning short makes libcurl abort the transfer with a write error.
            t->bodyTooLarge = true;
            return 0;
        }
        t->response.body.append(data, n);
        return n;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        std::string_view line(data, size * count);
        // A new status line starts a new answer (redirect, 100 Continue): keep only the last.
        if (line.starts_with("HTTP/")) {
            t->response.headers.clear();
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            // Splits at the first colon only, so "Date: 10:30" gives "Date" and "10:30". The blank
            // line that ends the headers has no colon and is passed over.
            t->response.headers.emplace_back(std::string(Strings::Trim(line.substr(0, colon))),
                                             std::string(Strings::Trim(line.substr(colon + 1))));
        }
        return size * count;
    }

    bool Prepare() {
        easy = HttpCurl().easy_init();
        if (!easy) return false;
        const HttpRequest& r = request;
        HttpCurl().easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        // Lets the worker get back from a finished easy handle to its Transfer.
        HttpCurl().easy_setopt(easy, CURLOPT_PRIVATE, this);
        HttpCurl().easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        // Keeps libcurl from using signals for timeouts, since signals act on the whole process
        // and this runs off the main thread.
        HttpCurl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Only web addresses: a redirect must not lead to file:// or another protocol.
        HttpCurl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        HttpCurl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        HttpCurl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        HttpCurl().easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        HttpCurl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        HttpCurl().easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
        HttpCurl().easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
        if (r.connectTimeoutMs > 0) HttpCurl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
        if (r.timeoutMs > 0) HttpCurl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, r.timeoutMs);
        if (r.lowSpeedBytesPerSecond > 0 && r.lowSpeedSeconds > 0) {
            HttpCurl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, r.lowSpeedBytesPerSecond);
            HttpCurl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, r.lowSpeedSeconds);
        }
        bodyLimit = r.BodyLimit();
        // A declared length over the ceiling is refused before the body is read.
        HttpCurl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bodyLimit));
        HttpCurl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        HttpCurl().easy_setopt(easy, CURLOPT_WRITEDATA, this);
        HttpCurl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        HttpCurl().easy_setopt(easy, CURLOPT_HEADERDATA, this);

        const std::string& m = r.method;
        bool sendsBody = !r.body.empty() || m == "POST" || m == "PUT";
        if (sendsBody) {
            HttpCurl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            // libcurl does not copy these bytes, so request.body must stay unchanged until the
            // transfer ends. The explicit size above lets a body contain zero bytes.
            HttpCurl().easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        }
        // Setting POSTFIELDS already turns the request into a POST, and a plain GET is libcurl's
        // default, so those two need no override. PUT, DELETE and a GET with a body do: without
        // it, that GET would go out as a POST.
        if (m != "POST" && (sendsBody || m != "GET")) HttpCurl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, m.c_str());

        for (auto& [name, value] : r.headers) {
            // "Name;" is libcurl's way to send a header with an empty value.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            headerList = HttpCurl().slist_append(headerList, line.c_str());
        }
        // libcurl would add a form Content-Type to bodies and wait for "100 Continue" on
        // large ones; the caller's headers are the only ones that should go out.
        if (sendsBody && !HasHeader(r, "Content-Type"))
            headerList = HttpCurl().slist_append(headerList, "Content-Type:");
        // A name with a colon and nothing after it tells libcurl to leave that header out.
        if (sendsBody && !HasHeader(r, "Expect")) headerList = HttpCurl().slist_append(headerList, "Expect:");
        if (headerList) HttpCurl().easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        return true;
    }
};

HttpClient& HttpClient::Instance() { return EngineServices::Get().http; }

HttpClient::HttpClient() { CurlLibrary::Preload(); }

HttpClient::~HttpClient() { Shutdown(); }

// The comparison is case-sensitive: "get" is refused.
bool HttpClient::IsSupportedMethod(std::string_view method) {
    return method == "GET" || method == "POST" || method == "PUT" || method == "DELETE";
}

uint64_t HttpClient::Send(HttpRequest request, Callback onComplete) {
    std::string refusal;
    if (!IsSupportedMethod(request.method))
        refusal = "unsupported HTTP method \"" + request.method + "\" (only GET, POST, PUT and DELETE are sent)";
    else if (request.url.empty()) refusal = "empty URL";
    else if (!CurlLibrary::Api()) refusal = "HTTP is unavailable (libcurl could not be loaded)";
    // Runs even when a refusal is already set, so a malformed header replaces the earlier reason
    // in the message.
    for (auto& [name, value] : request.headers) {
        // A line break in a header would let its text add headers or a second request.
        auto bad = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
        if (name.empty() || bad(name) || bad(value) || name.find(':') != std::string::npos) {
            // A name containing a line break is shown as "?" so that the break does not get into
            // the log or the error text.
            refusal = "malformed header \"" + (bad(name) ? std::string("?") : name) + "\"";
            break;
        }
    }
    if (!refusal.empty()) {
        LogWarning("HTTP request refused: " + refusal);
        // Refusals go through the queue too, so the callback does not run inside Send. This one is
        // not in callbacks_, so Cancel cannot stop it and InFlight does not count it.
        MainThreadQueue::Instance().Post([cb = std::move(onComplete), refusal] {
            HttpResponse r;
            r.transportError = true;
            r.errorMessage = refusal;
            if (cb) cb(r);
        });
        return 0;
    }
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    std::lock_guard lock(mutex_);
    uint64_t id = nextId_++;
    t->id = id;
    t->response.requestId = id;
    // The callback and the transfer are stored under one lock, so the worker cannot finish a
    // request whose callback is not yet registered.
    callbacks_[id] = std::move(onComplete);
    incoming_.push_back(std::move(t));
    EnsureWorker();
    // Cuts short the worker's poll, which could otherwise hold a new request back for up to a
    // second.
    if (multi_) HttpCurl().multi_wakeup(static_cast<CURLM*>(multi_));
    return id;
}

bool HttpClient::Cancel(uint64_t id) {
    std::lock_guard lock(mutex_);
    // Erasing the callback is what settles the cancellation; the id queued next only lets the
    // worker stop the transfer early. If the transfer has already finished, the worker finds no
    // match and ignores the id.
    if (callbacks_.erase(id) == 0) return false;
    cancelled_.push_back(id);
    if (multi_) HttpCurl().multi_wakeup(static_cast<CURLM*>(multi_));
    return true;
}

size_t HttpClient::InFlight() const {
    std::lock_guard lock(mutex_);
    return callbacks_.size();
}

void HttpClient::Shutdown() {
    std::thread worker;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        callbacks_.clear();
        if (multi_) HttpCurl().multi_wakeup(static_cast<CURLM*>(multi_));
        // Takes the thread out so it can be joined without the lock. The worker needs the mutex to
        // see stopping_ and to clear multi_, so joining while holding it would deadlock.
        worker.swap(worker_);
    }
    if (worker.joinable()) worker.join();
    std::lock_guard lock(mutex_);
    incoming_.clear();
    cancelled_.clear();
    // Reset only after the join; otherwise the old worker could miss the stop, and a worker
    // started later would quit at once.
    stopping_ = false;
}

// Call with mutex_ held and libcurl loaded. A joinable worker_ means one is already running;
// Shutdown empties it, so the next Send gets here again.
void HttpClient::EnsureWorker() {
    if (worker_.joinable()) return;
    // The multi handle is made here, under the lock, so Send can wake it from the first request.
    CURLM* multi = HttpCurl().multi_init();
    HttpCurl().multi_setopt(multi, CURLMOPT_MAXCONNECTS, 16L);
    multi_ = multi;
    worker_ = std::thread([this] { WorkerLoop(); });
}

void HttpClient::WorkerLoop() {
    CURLM* multi;
    {
        std::lock_guard lock(mutex_);
        multi = static_cast<CURLM*>(multi_);
    }
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> active;
    auto finish = [&](Transfer* t, CURLcode code) {
        HttpResponse& r = t->response;
        r.elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t->started).count();
        // CURLE_OK means an answer arrived, whatever its status: a 404 takes this branch and is
        // not a transport error.
        if (code == CURLE_OK) {
            HttpCurl().easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
        } else {
            r.status = 0;
            r.transportError = true;
            // An abort by OnBody reaches here as a plain write error, so the flag is needed to
            // name the real cause; a declared length over the limit has its own code.
            if (t->bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED)
                r.errorMessage = "response body larger than " + std::to_string(t->bodyLimit) + " bytes";
            else r.errorMessage = t->errorBuffer[0] ? t->errorBuffer : HttpCurl().easy_strerror(code);
            // A failed transfer may have received part of an answer; none of it is passed on.
            r.headers.clear();
            r.body.clear();
        }
        PostCompletion(std::move(r));
    };

    for (;;) {
        std::deque<std::unique_ptr<Transfer>> added;
        std::vector<uint64_t> cancelled;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            // Both queues are taken under the same lock, so a cancelled id is either in active, in
            // added, or already finished.
            added.swap(incoming_);
            cancelled.swap(cancelled_);
        }
        for (uint64_t id : cancelled) {
            if (auto it = active.find(id); it != active.end()) {
                // The handle must leave the multi handle before erasing the Transfer cleans it up.
                HttpCurl().multi_remove_handle(multi, it->second->easy);
                active.erase(it);
            }
            // A cancelled request that had not reached the worker yet is skipped below.
            std::erase_if(added, [id](auto& t) { return t->id == id; });
        }
        for (auto& t : added) {
            t->started = std::chrono::steady_clock::now();
            if (!t->Prepare()) {
                finish(t.get(), CURLE_FAILED_INIT);
                continue;
            }
            HttpCurl().multi_add_handle(multi, t->easy);
            uint64_t id = t->id;
            active[id] = std::move(t);
        }

        int running = 0;
        HttpCurl().multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = HttpCurl().multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            HttpCurl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // Read before the handle is removed, because removal invalidates the message.
            CURLcode code = msg->data.result;
            HttpCurl().multi_remove_handle(multi, msg->easy_handle);
            finish(t, code);
            active.erase(t->id);
        }
        // Sleeps until there is socket activity, a wakeup or the timeout: 100 ms with transfers
        // running, 1000 ms when idle.
        HttpCurl().multi_poll(multi, nullptr, 0, active.empty() ? 1000 : 100, nullptr);
    }

    // Easy handles are detached and freed before the multi handle is cleaned up. That cleanup and
    // the reset of multi_ share the lock, so Send, Cancel and Shutdown cannot wake a handle that
    // is gone.
    for (auto& [id, t] : active) HttpCurl().multi_remove_handle(multi, t->easy);
    active.clear();
    std::lock_guard lock(mutex_);
    HttpCurl().multi_cleanup(multi);
    multi_ = nullptr;
}

void HttpClient::PostCompletion(HttpResponse response) {
    // The lambda is mutable so the response, body included, can be moved on to Deliver instead of
    // copied.
    MainThreadQueue::Instance().Post([this, r = std::move(response)]() mutable { Deliver(r.requestId, std::move(r)); });
}

void HttpClient::Deliver(uint64_t id, HttpResponse response) {
    Callback cb;
    {
        std::lock_guard lock(mutex_);
        auto it = callbacks_.find(id);
        // Cancelled, or dropped by Shutdown, after the answer was queued.
        if (it == callbacks_.end()) return;
        cb = std::move(it->second);
        callbacks_.erase(it);
    }
    // Called after the lock is released, so a callback may itself call Send or Cancel without
    // deadlocking. Its own id is already erased: cancelling it returns false.
    if (cb) cb(response);
}

}  // namespace Platform
