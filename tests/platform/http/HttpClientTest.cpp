/*
 * Runs the HTTP client against a live httplib server on the loopback interface and checks answers,
 * failures, cancelling and shutdown. A request goes out through Send, is answered on a server
 * thread, and its completion waits in MainThreadQueue until the test drains it, so a test that
 * never drains never sees its callback. DrainUntil and SendAndWait wrap that wait with a time
 * limit. The client and the queue are shared by the whole process, so the fixture shuts one down
 * and empties the other after each test, while each test gets its own server.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/MainThreadQueue.h"
#include "platform/http/HttpClient.h"

using namespace Platform;
using namespace std::chrono_literals;

namespace {

// A real server on 127.0.0.1 with an ephemeral port.
class TestServer {
public:
    // Routes are registered before the server starts listening. The constructor returns only once
    // the server reports that it is running, so a test can send at once and the destructor never
    // stops a server that is still starting.
    TestServer() {
        server_.set_tcp_nodelay(true);
        server_.set_keep_alive_max_count(1000);
        // Handlers such as /slow and /barrier block the pool thread they run on. Twelve threads
        // leave room for the four barrier requests to wait together; with fewer than four they
        // could never meet.
        server_.new_task_queue = [] { return new httplib::ThreadPool(12); };
        // Echoes what arrived as method|body|X-Test|content type, so one string comparison checks
        // the whole request. A PUT of "put-body" gives "PUT|put-body|value-PUT|text/plain". A
        // missing Content-Type shows up as "none", which tells it apart from one sent by default.
        auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            std::string contentType = req.has_header("Content-Type") ? req.get_header_value("Content-Type") : "none";
            res.set_header("X-Reply", "yes");
            // The client's port identifies its socket: two answers with the same port came over
            // the same connection.
            res.set_header("X-Remote-Port", std::to_string(req.remote_port));
            res.set_content(req.method + "|" + req.body + "|" + req.get_header_value("X-Test") + "|" + contentType,
                            "text/plain");
        };
        server_.Get("/echo", echo);
        server_.Post("/echo", echo);
        server_.Put("/echo", echo);
        server_.Delete("/echo", echo);
        server_.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            res.status = std::stoi(req.matches[1]);
            // A 204 answer carries no body, so none is set.
            if (res.status != 204) res.set_content("status " + std::string(req.matches[1]), "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            // Waits up to 300 x 10 ms = 3 s, in short steps so that a server being torn down is
            // held up for about one step instead of the full wait.
            for (int i = 0; i < 300 && !stopping; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        // Answers only once `barrierSize` requests are inside at the same time, so it proves the
        // client keeps several in flight (a serial client makes every one of them time out).
        server_.Get("/barrier", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // The count is never set back, so once the barrier has opened it stays open for the
            // life of this server.
            ++arrived_;
            cv_.notify_all();
            // The predicate also holds when the server is stopping, so waiting handlers are
            // released at shutdown. Otherwise a handler gives up after 5 s and answers "alone",
            // which is what a serial client would get if it waited that long.
            bool all = cv_.wait_for(lock, 5s, [this] { return arrived_ >= barrierSize || stopping; });
            res.set_content(all ? "together" : "alone", "text/plain");
        });
        // Hostile answers: a body that never ends, one that declares more than any ceiling,
        // and one that drips a byte every 100 ms.
        server_.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            // The provider is called again and again for more data. Returning false ends the
            // transfer, either because the server is stopping or because the write failed.
            res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'x');
                return !stopping && sink.write(chunk.data(), chunk.size());
            });
        });
        server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // 1 << 40 is 1,099,511,627,776 bytes. The cast matters: the same shift on a plain
            // 32-bit int would overflow.
            res.set_content_provider(size_t(1) << 40, "image/png", [](size_t, size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'x');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server_.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("image/png", [this](size_t, httplib::DataSink& sink) {
                // The 100 ms pause is cut into ten steps so that stopping is noticed within about
                // 10 ms.
                for (int i = 0; i < 10 && !stopping; ++i) std::this_thread::sleep_for(10ms);
                return !stopping && sink.write("x", 1);
            });
        });
        // Binding happens here, before the thread starts, so the port is known by the time Url can
        // be called.
        port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // The order matters. The flag is raised first so that looping handlers leave, the notify wakes
    // those waiting at the barrier, and stop ends the listen loop. Only then can the join return,
    // and it must return before the members that the thread uses are destroyed.
    ~TestServer() {
        stopping = true;
        cv_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    int port = 0;
    // Raised on server threads and read by the test, hence atomic. Only the /echo, /status and
    // /slow handlers count here.
    std::atomic<int> requests{0};
    std::atomic<bool> stopping{false};
    // A plain int that handlers read on their own threads, so set it before sending the first
    // /barrier request.
    int barrierSize = 4;

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    // Guarded by mutex_.
    int arrived_ = 0;
};

// Drains the main-thread queue, as the frame loop does, until `done` holds (bounded).
bool DrainUntil(const std::function<bool()>& done) {
    // The limit of 10 s is longer than the server's own waits (3 s for /slow, 5 s for /barrier),
    // so a late answer still arrives within it. The condition is tested after each drain, because
    // draining is what runs the callbacks that make it true.
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
        MainThreadQueue::Instance().Drain();
        if (done()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// The callback runs inside Drain on this same thread, so the local result needs no lock. An empty
// result means that no completion came within the limit; callers assert on that before they read
// the response.
std::optional<HttpResponse> SendAndWait(HttpRequest req) {
    std::optional<HttpResponse> out;
    HttpClient::Instance().Send(std::move(req), [&](const HttpResponse& r) { out = r; });
    DrainUntil([&] { return out.has_value(); });
    return out;
}

// Finds a port with no listener. The zeroed sin_port asks the system to pick a free one,
// getsockname reads back which it was, and closing the socket gives it up again. The socket never
// listened, so a connection to that port is refused.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// googletest builds a new fixture for each test, so counters and the barrier start from zero.
// TearDown runs before the server member is destroyed, which is why the client's connections are
// already closed when the server stops.
class HttpClientTest : public ::testing::Test {
protected:
    // Closing the client's kept-alive connections lets the server stop at once.
    void TearDown() override {
        HttpClient::Instance().Shutdown();
        // Empties whatever the shutdown left queued, so that no entry from this test runs in the
        // next one.
        MainThreadQueue::Instance().Drain();
    }
    TestServer server;
};

}  // namespace

TEST_F(HttpClientTest, EachMethodSendsHeadersAndBodyAndReadsTheAnswer) {
    struct Case {
        const char* method;
        std::string body;
        const char* contentType;  // nullptr: the caller sets none, and none must be sent
    };
    // The first POST body holds a zero byte and 0xff. Its length of 10 (3 + 1 + 1 + 5) is passed
    // explicitly, since building the string from the literal alone would stop at the zero. The
    // POST and DELETE rows without a body check that an empty body works and adds no content type.
    const Case cases[] = {
        {"GET", "", nullptr},    {"POST", std::string("bin\0\xff-post", 10), "application/json; charset=UTF-8"},
        {"POST", "", nullptr},   {"PUT", "put-body", "text/plain"},
        {"DELETE", "", nullptr}, {"DELETE", "del-body", "application/json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " body=" + std::to_string(c.body.size()));
        HttpRequest req;
        req.method = c.method;
        req.url = server.Url("/echo");
        req.body = c.body;
        req.AddHeader("X-Test", std::string("value-") + c.method);
        if (c.contentType) req.AddHeader("Content-Type", c.contentType);
        auto res = SendAndWait(req);
        ASSERT_TRUE(res.has_value());
        EXPECT_FALSE(res->transportError) << res->errorMessage;
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, std::string(c.method) + "|" + c.body + "|value-" + c.method + "|" +
                                 (c.contentType ? c.contentType : "none"));
        // The names are spelled in another case than the server sent, because header lookup must
        // ignore case.
        EXPECT_EQ(res->GetHeader("x-REPLY"), "yes");
        EXPECT_EQ(res->GetHeader("content-type"), "text/plain");
        EXPECT_FALSE(res->HasHeader("X-Absent"));
        EXPECT_GT(res->elapsed, 0.0);
    }
}

// An HTTP error status is still a full answer: transportError stays false and the body is
// delivered. A caller therefore has to check both the flag and the status.
TEST_F(HttpClientTest, StatusesAreAnswersNotTransportErrors) {
    for (int status : {200, 201, 204, 400, 401, 403, 404, 500, 503}) {
        SCOPED_TRACE(status);
        HttpRequest req;
        req.url = server.Url("/status/" + std::to_string(status));
        auto res = SendAndWait(req);
        ASSERT_TRUE(res.has_value());
        EXPECT_FALSE(res->transportError);
        EXPECT_EQ(res->status, status);
        EXPECT_EQ(res->body, status == 204 ? "" : "status " + std::to_string(status));
    }
}

// Both requests run one after the other, so the second can reuse the idle connection. Equal remote
// ports show that it did.
TEST_F(HttpClientTest, ConnectionIsKeptAliveBetweenRequests) {
    HttpRequest req;
    req.url = server.Url("/echo");
    auto first = SendAndWait(req);
    auto second = SendAndWait(req);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetHeader("X-Remote-Port"), second->GetHeader("X-Remote-Port"));
}

// Covers a connection that is never made and an answer that comes too late. Both leave the status
// at 0 and put the reason in errorMessage.
TEST_F(HttpClientTest, ClosedPortAndSlowAnswerAreTransportErrors) {
    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/echo";
    auto res = SendAndWait(refused);
    ASSERT_TRUE(res.has_value());
    EXPECT_TRUE(res->transportError);
    EXPECT_EQ(res->status, 0);
    EXPECT_FALSE(res->errorMessage.empty());

    HttpRequest slow;
    slow.url = server.Url("/slow");
    // 200 ms against a handler that may take 3 s, so the client gives up first.
    slow.timeoutMs = 200;
    res = SendAndWait(slow);
    ASSERT_TRUE(res.has_value());
    EXPECT_TRUE(res->transportError);
    EXPECT_EQ(res->status, 0);
    EXPECT_NE(res->errorMessage.find("timed out"), std::string::npos) << res->errorMessage;
    EXPECT_TRUE(res->body.empty());
}

TEST_F(HttpClientTest, OversizedEndlessAndDrippingBodiesFailCleanly) {
    struct Case {
        const char* path;
        HttpRequest::BodyKind kind;
        size_t maxBodyBytes;
        long lowSpeedBytesPerSecond, lowSpeedSeconds;
        const char* error;
    };
    // A maxBodyBytes of 0 leaves the limit to the body kind: 8388608 bytes is 8 MiB for Document
    // and 33554432 is 32 MiB for Picture. The Sound row sets its own limit, 256 x 1024 = 262144,
    // and the message must quote that number.
    const Case cases[] = {
        // Chunked without end: cut at the kind's ceiling while reading.
        {"/endless", HttpRequest::BodyKind::Document, 0, 0, 0, "larger than 8388608 bytes"},
        {"/endless", HttpRequest::BodyKind::Sound, 256 * 1024, 0, 0, "larger than 262144 bytes"},
        // A declared terabyte is refused before its body is read.
        {"/huge", HttpRequest::BodyKind::Picture, 0, 0, 0, "larger than 33554432 bytes"},
        // Ten bytes a second against a floor of 1000 per second over one second.
        {"/drip", HttpRequest::BodyKind::Picture, 0, 1000, 1, "Operation too slow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest req;
        req.url = server.Url(c.path);
        req.bodyKind = c.kind;
        req.maxBodyBytes = c.maxBodyBytes;
        req.lowSpeedBytesPerSecond = c.lowSpeedBytesPerSecond;
        req.lowSpeedSeconds = c.lowSpeedSeconds;
        auto res = SendAndWait(req);
        ASSERT_TRUE(res.has_value());
        EXPECT_TRUE(res->transportError);
        // The server did begin an answer, yet a transfer cut short reports status 0 and no partial
        // body, so a caller cannot mistake it for a complete one.
        EXPECT_EQ(res->status, 0);
        EXPECT_TRUE(res->body.empty());
        EXPECT_NE(res->errorMessage.find(c.error), std::string::npos) << res->errorMessage;
    }
    // The client goes on serving normal answers.
    HttpRequest ok;
    ok.url = server.Url("/echo");
    auto res = SendAndWait(ok);
    ASSERT_TRUE(res.has_value());
    EXPECT_EQ(res->status, 200);
}

// A refused request returns id 0, but its callback still arrives through the queue with an error.
// Callers thus have one path for all failures and are not called back from inside Send.
TEST_F(HttpClientTest, UnsupportedMethodsAndMalformedHeadersAreRefusedWithoutSending) {
    struct Case {
        const char* method;
        const char* headerName;
        const char* headerValue;
        const char* message;
    };
    // Method names are matched with their case, so "get" is refused like the unknown "PATCH". A
    // line break in a name or value, or a colon in a name, would change how the header lines are
    // split, so the whole request is turned down.
    const Case cases[] = {
        {"PATCH", "X-Test", "a", "PATCH"},
        {"get", "X-Test", "a", "get"},
        {"GET", "X-Test", "a\r\nX-Injected: 1", "malformed header"},
        {"POST", "X-Test\nX-Injected", "1", "malformed header"},
        {"GET", "X-Test: 1", "2", "malformed header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        std::optional<HttpResponse> res;
        HttpRequest req;
        req.method = c.method;
        req.url = server.Url("/echo");
        req.AddHeader(c.headerName, c.headerValue);
        EXPECT_EQ(HttpClient::Instance().Send(req, [&](const HttpResponse& r) { res = r; }), 0u);
        ASSERT_TRUE(DrainUntil([&] { return res.has_value(); }));
        EXPECT_TRUE(res->transportError);
        EXPECT_EQ(res->status, 0);
        EXPECT_NE(res->errorMessage.find(c.message), std::string::npos) << res->errorMessage;
    }
    // The echo handler counts each request it gets, so zero shows that none of the rows reached
    // it.
    EXPECT_EQ(server.requests.load(), 0);
}

TEST_F(HttpClientTest, SeveralRequestsAreInFlightAtOnce) {
    server.barrierSize = 4;
    std::vector<std::string> bodies;
    for (int i = 0; i < 4; ++i) {
        HttpRequest req;
        req.url = server.Url("/barrier");
        // The callbacks run one at a time inside Drain on this thread, so they can append to the
        // vector without a lock.
        HttpClient::Instance().Send(req, [&](const HttpResponse& r) { bodies.push_back(r.body); });
    }
    ASSERT_TRUE(DrainUntil([&] { return bodies.size() == 4; }));
    for (auto& b : bodies) EXPECT_EQ(b, "together");
}

TEST_F(HttpClientTest, CompletionsRunOnlyOnTheMainThreadWhenTheQueueIsDrained) {
    // Starts from an empty queue, so that a nonzero Pending below can only come from this request.
    MainThreadQueue::Instance().Drain();
    std::atomic<bool> called{false};
    std::thread::id calledOn;
    HttpRequest req;
    req.url = server.Url("/echo");
    HttpClient::Instance().Send(req, [&](const HttpResponse&) {
        calledOn = std::this_thread::get_id();
        called = true;
    });
    // Wait for the worker to finish and queue the answer, without draining.
    for (int i = 0; i < 5000 && MainThreadQueue::Instance().Pending() == 0; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_GT(MainThreadQueue::Instance().Pending(), 0u);
    // Leaves time for a completion wrongly run on another thread to show itself before the flag is
    // checked.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(called.load());
    MainThreadQueue::Instance().Drain();
    EXPECT_TRUE(called.load());
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
    auto& client = HttpClient::Instance();
    bool slowCalled = false, queuedCalled = false;
    HttpRequest slow;
    slow.url = server.Url("/slow");
    uint64_t slowId = client.Send(slow, [&](const HttpResponse&) { slowCalled = true; });
    // The first Cancel finds the request and returns true. The second returns false, because the
    // id is no longer known.
    EXPECT_TRUE(client.Cancel(slowId));
    EXPECT_FALSE(client.Cancel(slowId));

    // Cancelled after its answer was already queued for the main thread.
    MainThreadQueue::Instance().Drain();
    HttpRequest fast;
    fast.url = server.Url("/echo");
    uint64_t fastId = client.Send(fast, [&](const HttpResponse&) { queuedCalled = true; });
    for (int i = 0; i < 5000 && MainThreadQueue::Instance().Pending() == 0; ++i) std::this_thread::sleep_for(1ms);
    // The answer is already queued, yet Cancel still succeeds: a request can be cancelled until
    // its callback has run.
    EXPECT_TRUE(client.Cancel(fastId));

    // A further request on the same queue drains past the cancelled entry, so the two flags below
    // are checked after it had its chance to run.
    auto after = SendAndWait(fast);
    ASSERT_TRUE(after.has_value());
    EXPECT_FALSE(slowCalled);
    EXPECT_FALSE(queuedCalled);
}

// Shutdown with a request still open must leave nothing in flight and drop its callback, even if
// the queue is drained later. The next Send brings the client back without any explicit start
// call.
TEST_F(HttpClientTest, ShutdownDropsPendingCallbacksAndTheClientStartsAgain) {
    auto& client = HttpClient::Instance();
    bool called = false;
    HttpRequest slow;
    slow.url = server.Url("/slow");
    client.Send(slow, [&](const HttpResponse&) { called = true; });
    client.Shutdown();
    EXPECT_EQ(client.InFlight(), 0u);
    MainThreadQueue::Instance().Drain();
    EXPECT_FALSE(called);

    HttpRequest req;
    req.url = server.Url("/status/200");
    auto res = SendAndWait(req);
    ASSERT_TRUE(res.has_value());
    EXPECT_EQ(res->status, 200);
}
