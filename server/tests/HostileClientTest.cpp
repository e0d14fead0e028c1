#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "RawClient.h"
#include "TestServer.h"

namespace quillora::server::testing::hostile_client_test {
namespace {

// Stops after the Host line, without the blank line that ends the head, so each test can add
// headers and a body of its own.
const std::string ANSWER_HEAD = "PUT /en-US/game/quillora/chapters/current/answer?value=1 HTTP/1.1\r\nHost: t\r\n";

// Resident memory of this process (the server runs in it), in MiB.
long ResidentMiB()
{
    // The first two fields count pages: the total size, then the resident part. For example, 25600
    // resident pages of 4096 bytes are 100 MiB.
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// A player who signs in, starts the first chapter and answers a few steps.
void PlayAFewSteps(TestServer& server, const std::string& udid)
{
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
    std::string token = server.NewGuest(udid);
    ASSERT_EQ(server.Call("PUT", server.Base() + "chapters/1/start", token).status, 200);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(server.Call("PUT", server.Base() + "chapters/current/answer?value=1", token).status, 200);
}

TEST(HostileClientTest, IdleAndSlowConnectionsLeaveOtherPlayersServed)
{
    // Four workers, as many as the old thread-per-connection server had threads for 4 clients.
    TestServer server;
    // Owning the clients here keeps all 140 connections (60 + 40 + 40) open while the probe plays.
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 60; ++i)
        held.push_back(std::make_unique<RawClient>(server.Port())); // idle: connected, silent
    for (int i = 0; i < 40; ++i) {
        auto c = std::make_unique<RawClient>(server.Port());
        c->Send("GET /en-US/game/quil"); // half a head
        held.push_back(std::move(c));
    }
    for (int i = 0; i < 40; ++i) {
        auto c = std::make_unique<RawClient>(server.Port());
        c->Send(ANSWER_HEAD + "Content-Length: 100\r\n\r\n{\"in"); // a body that never comes
        held.push_back(std::move(c));
    }
    // The probe proves something only if the server still holds these connections when it starts.
    for (auto& c : held)
        ASSERT_TRUE(c->Connected());
    PlayAFewSteps(server, "probe");
}

TEST(HostileClientTest, DeadlinesEndDrippingStalledAndIdleConnections)
{
    TestServer server([](http::HttpOptions& o) {
        o.front.requestDeadlineMs = 600;
        o.front.stallTimeoutMs = 400;
        o.front.idleTimeoutMs = 400;
    });
    RawClient drip(server.Port());
    RawClient stalled(server.Port());
    RawClient idle(server.Port());
    stalled.Send(ANSWER_HEAD + "Content-Length: 50\r\n\r\n{");
    // A byte every 50 ms keeps the stall time-out away; the whole-request deadline ends it.
    const std::string head = ANSWER_HEAD + "X-Padding: " + std::string(400, 'p');
    std::string answer;
    // Over 400 bytes at 50 ms each would take more than 20 seconds, while the 600 ms deadline
    // falls after about a dozen. The loop ends as soon as an answer arrives.
    for (size_t i = 0; i < head.size() && answer.empty(); ++i) {
        drip.Send(head.substr(i, 1));
        answer = drip.ReadResponse(50);
    }
    EXPECT_NE(answer.find("HTTP/1.1 408"), std::string::npos) << answer;
    EXPECT_NE(stalled.ReadResponse(5000).find("HTTP/1.1 408"), std::string::npos);
    EXPECT_TRUE(idle.ClosedWithin(5000));
}

TEST(HostileClientTest, IdleKeepAlivesGetTheShortTimeOutUnderLoad)
{
    TestServer server([](http::HttpOptions& o) {
        // Above 10 connections the idle time-out falls from 60 seconds to 200 ms, so a close
        // within the 5 seconds allowed below cannot be the normal one.
        o.front.busyConnections = 10;
        o.front.idleTimeoutMs = 60000;
        o.front.busyIdleTimeoutMs = 200;
    });
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 20; ++i)
        idle.push_back(std::make_unique<RawClient>(server.Port()));
    // Idle connections are shed down to the busy mark long before the normal time-out.
    ASSERT_TRUE(idle[0]->ClosedWithin(5000));
    for (int poll = 0; poll < 500 && server.OpenConnections() > 10; ++poll)
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // polled, up to a generous bound
    EXPECT_LE(server.OpenConnections(), 10u);
    int closed = 0;
    for (auto& c : idle)
        closed += c->ClosedWithin(100);
    // Of 20 connections at most 10 remain, so at least 10 must be found closed.
    EXPECT_GE(closed, 10);
    PlayAFewSteps(server, "after-load");
}

TEST(HostileClientTest, ConnectionsPerAddressAreCapped)
{
    TestServer server([](http::HttpOptions& o) { o.front.maxConnectionsPerAddress = 8; });
    // The test's own kept-alive client holds one of the eight.
    ASSERT_EQ(server.Call("GET", server.Base() + "configuration").status, 200);
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 7; ++i)
        held.push_back(std::make_unique<RawClient>(server.Port()));
    // The ninth connection from this address: one kept alive and seven held come before it. It
    // gets its 429 without having sent a request.
    RawClient extra(server.Port());
    std::string refused = extra.ReadAll(5000);
    EXPECT_EQ(refused.rfind("HTTP/1.1 429", 0), 0u) << refused;
    // The kept-alive client still works, and a freed place is given to a newcomer.
    EXPECT_EQ(server.Call("GET", server.Base() + "configuration").status, 200);
    held.clear();
    bool served = false;
    // The server may notice the closed sockets a little after clear() returns, so a newcomer can
    // still be refused at first and is tried again.
    for (int attempt = 0; attempt < 100 && !served; ++attempt) {
        RawClient again(server.Port());
        again.Send("GET /en-US/game/quillora/configuration HTTP/1.1\r\nHost: t\r\n\r\n");
        served = again.ReadResponse(5000).rfind("HTTP/1.1 200", 0) == 0;
    }
    EXPECT_TRUE(served);
}

TEST(HostileClientTest, ChunkedAndOversizedBodiesAreRefusedWhileReading)
{
    TestServer server;
    const long before = ResidentMiB();
    constexpr size_t FLOOD = 300u * 1024 * 1024;
    std::atomic<size_t> mostSent {0};
    std::atomic<int> refused {0};
    std::vector<std::thread> floods;
    for (int i = 0; i < 4; ++i)
        floods.emplace_back([&] {
            RawClient c(server.Port());
            c.Send(ANSWER_HEAD + "Transfer-Encoding: chunked\r\n\r\n");
            // Chunk sizes are hexadecimal: 10000 stands for 65536 bytes. A chunked body declares
            // no total, so the server can only find it too large by counting as it reads.
            const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
            size_t sent = 0;
            while (sent < FLOOD && c.Send(chunk))
                sent += chunk.size();
            // Counts only a client that got the 413 and was stopped before it had sent the whole
            // flood.
            if (c.ReadAll(5000).rfind("HTTP/1.1 413", 0) == 0 && sent < FLOOD)
                ++refused;
            // Keeps the largest value over all threads. A failed exchange reloads prev, so the
            // loop ends once another thread has stored a value at least as large.
            size_t prev = mostSent.load();
            while (sent > prev && !mostSent.compare_exchange_weak(prev, sent)) { }
        });
    for (auto& t : floods)
        t.join();
    EXPECT_EQ(refused.load(), 4);
    // Socket buffers take a few MiB before the refusal lands; nothing near the flood's size.
    EXPECT_LT(mostSent.load(), size_t(64) * 1024 * 1024);
    EXPECT_LT(ResidentMiB() - before, 64);

    RawClient declared(server.Port());
    // Declares 300 MiB and sends none of it, so the refusal must rest on the header alone.
    declared.Send(ANSWER_HEAD + "Content-Length: 314572800\r\n\r\n");
    EXPECT_EQ(declared.ReadAll(5000).rfind("HTTP/1.1 413", 0), 0u);
    RawClient report(server.Port());
    // The chunks hold 16384 and 16 bytes, 16400 together. The closing chunk is not sent, so the
    // answer must come while the body is still open.
    report.Send("POST /en-US/game/quillora/analytics/error/report HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n"
                "4000\r\n" +
        std::string(0x4000, 'r') + "\r\n10\r\n" + std::string(16, 'r') + "\r\n");
    std::string tooLarge = report.ReadAll(5000);
    EXPECT_EQ(tooLarge.rfind("HTTP/1.1 413", 0), 0u);
    EXPECT_NE(tooLarge.find("The report is too large."), std::string::npos);
    PlayAFewSteps(server, "after-flood");
}

TEST(HostileClientTest, ALyingLengthIsAnsweredAsSoonAsTheClientStops)
{
    TestServer server; // with the normal ten-second request deadline
    RawClient liar(server.Port());
    // Promises 100 bytes and sends 8. Once the sending side is shut, the other 92 cannot come, and
    // the 3 seconds allowed for the answer are well short of the request deadline.
    liar.Send(ANSWER_HEAD + "Content-Length: 100\r\n\r\n{\"a\": 1}");
    liar.ShutdownWrite();
    EXPECT_EQ(liar.ReadAll(3000).rfind("HTTP/1.1 400", 0), 0u);
}

TEST(HostileClientTest, PipelinedRequestsAreAnsweredInOrder)
{
    TestServer server;
    RawClient c(server.Port());
    // All three requests go out in one write. The 404 in the middle makes a change of order
    // visible, and only the last request asks for the connection to be closed.
    c.Send("GET /en-US/game/quillora/configuration HTTP/1.1\r\nHost: t\r\n\r\n"
           "GET /en-US/game/quillora/nothing HTTP/1.1\r\nHost: t\r\n\r\n"
           "GET /en-US/game/quillora/configuration HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(c.ReadResponse(5000).rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(c.ReadResponse(5000).rfind("HTTP/1.1 404", 0), 0u);
    std::string last = c.ReadResponse(5000);
    EXPECT_EQ(last.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_NE(last.find("Connection: close"), std::string::npos);
    EXPECT_TRUE(c.ClosedWithin(5000));
}

TEST(HostileClientTest, ABusyPortIsRefusedWithAClearMessage)
{
    TestServer server;
    http::HttpOptions options;
    options.port = server.Port();
    http::ApiServer second(server.App(), options);
    // Bind reports the failure as -1 and leaves the reason in BindError.
    EXPECT_EQ(second.Bind(), -1);
    EXPECT_NE(second.BindError().find("already in use"), std::string::npos) << second.BindError();
}

} // namespace
} // namespace quillora::server::testing::hostile_client_test
