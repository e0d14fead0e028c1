/*
 * Sends requests through the client's request engine to local servers and checks how different
 * answers end: delivered, retried, reported, or turned into a popup. A test scripts the server by
 * request number, sends, then pumps frames until a callback, popup or report appears, because
 * completions run on the main thread during those frames. Attempt counts follow one rule: a first
 * attempt and up to three retries, four in all, before the engine hands over the answer or asks
 * the player. The last test calls the judging function alone, without server or shell.
 */
#include "NetTestSupport.h"

#include <stdexcept>

#include "net/BaseRootObject.h"
#include "net/RestApi.h"

namespace QuilloraTest {
namespace {

using Quillora::Api::ClientServerManager;
using Quillora::Api::CSRequestHelper;
using Quillora::Api::RestApi;

// Fixture whose shell is configured with its own server's address, so game calls and error reports
// both arrive there unless a test sends a request elsewhere. The server keeps the two apart:
// RequestCount() leaves reports out, so a test can expect 4 requests and 2 reports side by side.
class RequestEngineTest : public NetTest {
protected:
    // The server is a member, so its address exists before this runs. The pointers to the root,
    // popups and loading panel stay null until BuildShell has filled them.
    void SetUp() override {
        NetTest::SetUp();
        BuildShell(server.Address());
    }

    // Sends `request` and collects every text delivered to its callback.
    std::shared_ptr<CSRequestHelper> Send(std::string uri, std::string method, std::vector<std::string>& delivered,
                                          std::string body = "", bool showLoading = true, bool idempotent = false) {
        auto r = std::make_shared<CSRequestHelper>(std::move(uri), std::move(method));
        r->BodyString = std::move(body);
        if (idempotent) r->MakeIdempotent();
        // The callback holds a reference to `delivered`, so the caller's vector has to outlive the
        // request.
        EXPECT_EQ(ClientServerManager::SendServerCall(
                      r, [&delivered](const std::string& text) { delivered.push_back(text); }, showLoading, false),
                  ClientServerManager::SendResult::Sent);
        return r;
    }

    // The API URL already ends in a slash: "collections" arrives at the server as the path
    // /en-US/game/quillora/collections.
    std::string Url(const std::string& path) { return RestApi::getAPIURL() + path; }

    FaultServer server;
};

// The handler's n counts requests from 0, so requests 0, 1 and 2 get a 503 and request 3, the last
// attempt allowed, gets the 200. One bad answer more would open the popup instead.
TEST_F(RequestEngineTest, ServerErrorsAreRetriedSilentlyUntilAnAnswerArrives) {
    server.SetAnswer([](const httplib::Request&, httplib::Response& res, int n) {
        if (n < 3) Json(res, 503, R"({"errors":["busy"]})");
        else Json(res, 200, R"({"status":"success","n":4})");
    });
    std::vector<std::string> delivered;
    auto r = Send(Url("chapters/current/assets"), "GET", delivered);
    ASSERT_TRUE(PumpUntil([&] { return !delivered.empty(); }));
    // Leaves time for a second delivery or a late report to show up. Without it the exact counts
    // below could pass too early.
    Settle();
    EXPECT_EQ(delivered, (std::vector<std::string>{R"({"status":"success","n":4})"}));
    EXPECT_EQ(server.RequestCount(), 4u);
    EXPECT_FALSE(NetPopupShown());
    // The counter is cleared once an answer is accepted, so the three retries spent here do not
    // stay on the helper.
    EXPECT_EQ(r->retryCounter, 0);
    EXPECT_TRUE(server.Reports().empty());
}

// Each case costs two requests, the bad answer and the good one that its single retry receives,
// and the callback sees only the good one.
TEST_F(RequestEngineTest, AnswersThatAreNotTheGameServersAreRetried) {
    struct Case {
        const char* name;
        std::function<void(httplib::Response&)> bad;
    } cases[] = {
        {"miner page",
         [](httplib::Response& res) {
             res.set_content("<HTML><body><iframe src='x'></iframe>coin MINER</body></html>", "text/html");
         }},
        {"CDN 400 page",
         [](httplib::Response& res) {
             res.status = 400;
             res.set_content("<html><title>400 Bad Request</title>cloudflare</html>", "text/html");
         }},
        {"404", [](httplib::Response& res) { Json(res, 404, R"({"errors":["x"]})"); }},
        {"empty JSON body", [](httplib::Response& res) { res.set_header("Content-Type", "application/json"); }},
    };
    // Number of the first request of the current case. The server's n runs on across SetAnswer
    // calls: the first case uses 0 and 1, the second 2 and 3, and the fourth ends with a count of
    // 8.
    int base = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `base` is copied so that the handler keeps this case's number when the test adds 2
        // later. `c` can be a reference because the table outlives the loop.
        server.SetAnswer([&c, base](const httplib::Request&, httplib::Response& res, int n) {
            if (n == base) c.bad(res);
            else Json(res, 200, R"({"status":"success"})");
        });
        std::vector<std::string> delivered;
        Send(Url("collections"), "GET", delivered);
        ASSERT_TRUE(PumpUntil([&] { return !delivered.empty(); }));
        EXPECT_EQ(delivered, (std::vector<std::string>{R"({"status":"success"})"}));
        EXPECT_EQ(server.RequestCount(), static_cast<size_t>(base + 2));
        base += 2;
    }
    EXPECT_FALSE(NetPopupShown());
}

// A missing Content-Type makes the answer malformed on all four attempts, but since it has a body,
// the last one still goes to the callback and no popup opens.
TEST_F(RequestEngineTest, AnAnswerWithoutContentTypeIsRetriedReportedAndThenDelivered) {
    // Content-Length has to match the 20 bytes of the body, or the client would see a cut or
    // incomplete answer. One connection serves one answer, so Accepted() counts attempts.
    RawServer raw("HTTP/1.1 200 OK\r\nContent-Length: 20\r\nConnection: close\r\n\r\n{\"status\":\"success\"}");
    std::vector<std::string> delivered;
    Send(raw.Address() + "/en-US/game/quillora/collections", "GET", delivered);
    ASSERT_TRUE(PumpUntil([&] { return !delivered.empty(); }));
    Settle();
    EXPECT_EQ(raw.Accepted(), 4);
    EXPECT_EQ(delivered, (std::vector<std::string>{R"({"status":"success"})"}));
    // Reports go to the configured server, not to the one the failing request was sent to.
    auto reports = server.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(
        reports[0].find("Status Code: 200\nError Type: Malformed Response = \nData: \n{\"status\":\"success\"}\n"),
        std::string::npos)
        << reports[0];
    EXPECT_FALSE(NetPopupShown());
}

// After the fourth empty answer the callback runs once with an empty text. The expected list {""}
// therefore means one delivery, which differs from an empty list.
TEST_F(RequestEngineTest, EmptyAnswersAreRetriedThenReportedAndHandedOver) {
    server.SetAnswer([](const httplib::Request&, httplib::Response& res, int) {
        res.set_header("Content-Type", "application/json");
    });
    std::vector<std::string> delivered;
    Send(Url("collections"), "GET", delivered);
    ASSERT_TRUE(PumpUntil([&] { return !delivered.empty(); }));
    Settle();
    EXPECT_EQ(server.RequestCount(), 4u);
    EXPECT_EQ(delivered, (std::vector<std::string>{""}));
    auto reports = server.Reports();
    // One request gives two reports here, for the malformed answer and for the empty text. The
    // ASSERT also protects the indexing of reports[0] and reports[1] below.
    ASSERT_EQ(reports.size(), 2u);
    // The two reports travel in parallel: the server may see them in either order.
    auto reported = [&](const std::string& line) {
        return reports[0].find(line) != std::string::npos || reports[1].find(line) != std::string::npos;
    };
    EXPECT_TRUE(reported("Error Type: Malformed Response = \n"));
    EXPECT_TRUE(reported("Error Type: Scripting error: Possible server error: empty response from server!\n"));
}

// With no answer at all there is nothing to hand over, so the fourth failure leads to the popup
// and the callback stays uncalled.
TEST_F(RequestEngineTest, AnUnreachableServerIsTriedFourTimesThenThePlayerIsAsked) {
    // A port that was just free: connections are refused at once.
    const int closedPort = ClosedPort();
    int attempts = 0;
    // No server sees these requests, so the attempts are counted on the client's side. The
    // observer runs for the first attempt and for the retries alike.
    ClientServerManager::attemptObserver = [&](const CSRequestHelper&, int, const Platform::HttpResponse& res,
                                               ClientServerManager::Judgement j) {
        ++attempts;
        EXPECT_EQ(j, ClientServerManager::Judgement::Transport);
        EXPECT_EQ(res.status, 0);
    };
    std::vector<std::string> delivered;
    Send("http://127.0.0.1:" + std::to_string(closedPort) + "/en-US/game/quillora/collections", "GET", delivered);
    ASSERT_TRUE(PumpUntil([&] { return NetPopupShown(); }));
    EXPECT_EQ(attempts, 4);
    EXPECT_EQ(netError->retryItems.size(), 1u);
    EXPECT_FALSE(loading->IsLoading());
    // The transport failure and the server error of the last attempt (the reports go to
    // the configured server, which is up).
    EXPECT_EQ(Quillora::Api::ErrorReporting::SentCount(), 2u);

    // A press buys the waiting request one more attempt, not a new set of four: the count goes
    // from 4 to 5 before the popup is back, holding the same single item.
    netError->OkayClickEvent();
    EXPECT_FALSE(NetPopupShown());
    ASSERT_TRUE(PumpUntil([&] { return NetPopupShown(); }));
    EXPECT_EQ(attempts, 5);
    EXPECT_EQ(netError->retryItems.size(), 1u);
    EXPECT_TRUE(delivered.empty());
}

TEST_F(RequestEngineTest, OnePressResendsEveryRequestThatFailedWhileThePopupWasOpen) {
    // Atomic because the handler reads it on the server's thread while the test sets it on its
    // own.
    std::atomic<bool> healthy{false};
    server.SetAnswer([&](const httplib::Request& req, httplib::Response& res, int) {
        if (healthy) Json(res, 200, R"({"path":")" + req.path + R"("})");
        else Json(res, 500, R"({})");
    });
    std::vector<std::string> first, second;
    Send(Url("collections"), "GET", first);
    Send(Url("contact/all/faq"), "GET", second);
    // Waits for both items rather than for the popup, which opens with the first failure while the
    // other request may still be retrying.
    ASSERT_TRUE(PumpUntil([&] { return netError->retryItems.size() == 2; }));
    Settle();
    EXPECT_TRUE(NetPopupShown());
    // Two requests with four attempts each make 8. After the press each needs only one more, which
    // gives the 10 below.
    EXPECT_EQ(server.RequestCount(), 8u);

    healthy = true;
    netError->OkayClickEvent();
    ASSERT_TRUE(PumpUntil([&] { return !first.empty() && !second.empty(); }));
    EXPECT_EQ(server.RequestCount(), 10u);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_FALSE(NetPopupShown());
}

// A 400 with a JSON body counts as an answer: it is delivered after a single request, and the
// callback decides what to show. The two error texts are joined with a line break.
TEST_F(RequestEngineTest, ErrorsInAJsonAnswerReachTheCallback) {
    server.SetAnswer([](const httplib::Request&, httplib::Response& res, int) {
        Json(res, 400, R"({"errors":["Chapter locked","Try later"],"status":"error"})");
    });
    auto r = std::make_shared<CSRequestHelper>(Url("chapters/3/start"), "PUT");
    bool shown = false;
    ClientServerManager::SendServerCall(
        r,
        [&](const std::string& text) {
            Quillora::Api::BaseRootObject response;
            // A failed ASSERT leaves only this callback. `shown` then stays false, and the
            // PumpUntil below ends the test.
            ASSERT_TRUE(ClientServerManager::ParseResponse(text, response));
            ASSERT_FALSE(root->Response_IsLoggedOut(response));
            ASSERT_TRUE(root->Response_HasErrors(response));
            root->Response_ShowErrors("getAPI_ChapterStart", response, false);
            shown = true;
        },
        true, false);
    ASSERT_TRUE(PumpUntil([&] { return shown; }));
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_TRUE(popup->PopupState());
    // Outside development mode the endpoint's name stays hidden.
    EXPECT_EQ(popup->parts().message->text, "Chapter locked\nTry later");
}

// A 401 is neither delivered nor reported and opens no popup. What the player can notice is the
// loading panel going away.
TEST_F(RequestEngineTest, AnUnauthorisedAnswerEndsQuietly) {
    server.SetAnswer(
        [](const httplib::Request&, httplib::Response& res, int) { Json(res, 401, R"({"errors":["no"]})"); });
    std::vector<std::string> delivered;
    Send(Url("collections"), "GET", delivered);
    // Checked before any frame is pumped: the panel goes up inside the send call itself.
    EXPECT_TRUE(loading->IsLoading());
    // No callback or popup marks the end of this request, so the wait watches the server's count
    // and the client's open requests instead.
    ASSERT_TRUE(
        PumpUntil([&] { return server.RequestCount() == 1 && Platform::HttpClient::Instance().InFlight() == 0; }));
    Settle();
    EXPECT_FALSE(loading->IsLoading());
    EXPECT_TRUE(delivered.empty());
    EXPECT_FALSE(NetPopupShown());
    EXPECT_FALSE(popup->PopupState());
    EXPECT_EQ(Quillora::Api::ErrorReporting::SentCount(), 0u);
}

TEST_F(RequestEngineTest, BodyAndContentTypeFollowTheVerb) {
    // GET drops its body and sends no Content-Type, while the other verbs listed send the type
    // even with an empty body. The verb's letter case does not matter: "post" goes out as POST.
    struct Case {
        const char* method;
        std::string body;
        const char* sentAs;
        std::string expectedBody;
        bool contentType;
    } cases[] = {
        {"GET", R"({"ignored":1})", "GET", "", false},
        {"POST", "", "POST", "", true},
        {"post", R"({"a":1})", "POST", R"({"a":1})", true},
        {"Put", R"({"value":0,"api":"unity"})", "PUT", R"({"value":0,"api":"unity"})", true},
        {"delete", "", "DELETE", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Index of the request this case is about to send, since Requests() also holds those of
        // the earlier cases.
        const size_t before = server.RequestCount();
        std::vector<std::string> delivered;
        auto r = Send(Url("auth/basic"), c.method, delivered, c.body);
        r->Headers["Authorization"] = "Bearer abc";  // headers are read when the attempt is sent
        ASSERT_TRUE(PumpUntil([&] { return !delivered.empty(); }));
        auto seen = server.Requests().at(before);
        EXPECT_EQ(seen.method, c.sentAs);
        EXPECT_EQ(seen.body, c.expectedBody);
        EXPECT_EQ(seen.Has("Content-Type"), c.contentType);
        if (c.contentType) {
            EXPECT_EQ(seen.Header("Content-Type"), "application/json; charset=UTF-8");
        }
        // The key is sent only for requests on which MakeIdempotent was called.
        EXPECT_FALSE(seen.Has("Idempotency-Key"));
    }
}

TEST_F(RequestEngineTest, HeadersOfTheRequestAreSent) {
    std::vector<std::string> delivered;
    auto r = std::make_shared<CSRequestHelper>(Url("collections"), "GET");
    r->Headers = {{"Authorization", "Bearer tok-1"}, {"X-Extra", "v"}};
    ClientServerManager::SendServerCall(
        r, [&](const std::string& t) { delivered.push_back(t); }, false, false);
    ASSERT_TRUE(PumpUntil([&] { return !delivered.empty(); }));
    auto seen = server.Requests().at(0);
    EXPECT_EQ(seen.Header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(seen.Header("X-Extra"), "v");
    EXPECT_EQ(seen.path, "/en-US/game/quillora/collections");
}

// A refusal is known from the return value alone: no callback, no loading panel although its flag
// is set, and nothing in flight. "head" shows that letter case is ignored here too, and PATCH is
// unknown rather than not implemented.
TEST_F(RequestEngineTest, RefusedMethodsSendNothing) {
    struct Case {
        const char* method;
        ClientServerManager::SendResult result;
    } cases[] = {
        {"TRACE", ClientServerManager::SendResult::NotImplemented},
        {"head", ClientServerManager::SendResult::NotImplemented},
        {"Options", ClientServerManager::SendResult::NotImplemented},
        {"CONNECT", ClientServerManager::SendResult::NotImplemented},
        {"PATCH", ClientServerManager::SendResult::UnknownMethod},
        {"", ClientServerManager::SendResult::NoMethod},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        bool called = false;
        EXPECT_EQ(
            ClientServerManager::SendServerCall(
                CSRequestHelper(Url("collections"), c.method), [&](const std::string&) { called = true; }, true, true),
            c.result);
        EXPECT_FALSE(called);
    }
    EXPECT_EQ(Platform::HttpClient::Instance().InFlight(), 0u);
    EXPECT_FALSE(loading->IsLoading());
    // The count is read only after settling, so a request that slipped out late would be noticed.
    Settle();
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(RequestEngineTest, TheLoadingPanelFollowsTheRequestsFlags) {
    std::vector<std::string> delivered;
    auto r = std::make_shared<CSRequestHelper>(Url("collections"), "GET");
    ClientServerManager::SendServerCall(
        r, [&](const std::string& t) { delivered.push_back(t); }, true, true);
    EXPECT_TRUE(loading->IsLoading());
    EXPECT_TRUE(loading->uiBlocker->activeSelf());
    ASSERT_TRUE(PumpUntil([&] { return !delivered.empty(); }));
    EXPECT_FALSE(loading->IsLoading());
    // A request without the panel hides one left visible by an earlier step.
    loading->EnableDisableObject(true, false);
    // This request may still be running when the test body ends, and TearDown then lets it finish.
    // Its callback captures nothing, because the locals would be gone by that time.
    ClientServerManager::SendServerCall(
        CSRequestHelper(Url("collections"), "GET"), [](const std::string&) {}, false, false);
    EXPECT_FALSE(loading->IsLoading());
}

// The engine catches what a callback throws and reports it together with the answer's status and
// data. The answer itself was good, so the request is not sent again: two requests, two calls.
TEST_F(RequestEngineTest, ErrorsInsideTheCallbackAreCaughtAndReportedWithoutRetry) {
    server.SetAnswer(
        [](const httplib::Request&, httplib::Response& res, int) { Json(res, 200, R"({"status":"success"})"); });
    int calls = 0;
    ClientServerManager::SendServerCall(
        CSRequestHelper(Url("collections"), "GET"),
        [&](const std::string&) {
            ++calls;
            throw std::runtime_error("boom");
        },
        false, false);
    Quillora::Api::BaseRootObject parsed;
    ClientServerManager::SendServerCall(
        CSRequestHelper(Url("contact/all/faq"), "GET"),
        [&](const std::string&) {
            ++calls;
            // "<html>" is not JSON, so the parse error leaves the callback as an exception and is
            // reported like the one thrown by hand above.
            ClientServerManager::ParseResponse("<html>", parsed);
        },
        false, false);
    ASSERT_TRUE(PumpUntil([&] { return server.Reports().size() == 2; }));
    Settle();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(server.RequestCount(), 2u);
    auto reports = server.Reports();
    // The reports may arrive in either order. They begin with the URL, so sorting puts
    // "/collections" before "/contact" ('l' comes before 'n') and fixes the indexes.
    std::sort(reports.begin(), reports.end());
    EXPECT_NE(reports[0].find("/collections\n"), std::string::npos);
    EXPECT_NE(reports[0].find("Status Code: 200\nError Type: Scripting error: boom\nStack trace\nstd::runtime_error\n"
                              "Data: \n{\"status\":\"success\"}\n"),
              std::string::npos)
        << reports[0];
    EXPECT_NE(reports[1].find("Error Type: Scripting error: JSON parse error"), std::string::npos) << reports[1];
}

TEST_F(RequestEngineTest, TheOverallTimeOutComesFromTheRequest) {
    server.SetAnswer([](const httplib::Request&, httplib::Response& res, int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        Json(res, 200, "{}");
    });
    auto r = std::make_shared<CSRequestHelper>(Url("collections"), "GET");
    r->Timeout = 1;
    r->retryCounter = 0;
    bool delivered = false;
    ClientServerManager::SendServerCall(
        r, [&](const std::string&) { delivered = true; }, false, false);
    // Four attempts that may each last about a second leave little room in PumpUntil's default of
    // 5 s, so this wait gets 10.
    ASSERT_TRUE(PumpUntil([&] { return NetPopupShown(); }, 10));
    EXPECT_FALSE(delivered);
}

// The 502 forces a second attempt of the first answer. The key belongs to the request, not to the
// attempt: the retry repeats it, and the next request gets a new one.
TEST_F(RequestEngineTest, ARetriedAnswerKeepsItsIdempotencyKey) {
    server.SetAnswer([](const httplib::Request&, httplib::Response& res, int n) {
        if (n == 0) Json(res, 502, "{}");
        else Json(res, 200, R"({"status":"success"})");
    });
    std::vector<std::string> delivered;
    Send(RestApi::getAPI_ChapterAnswer(2, true), "PUT", delivered, R"({"inputs":{"1":"Ann"}})", true, true);
    ASSERT_TRUE(PumpUntil([&] { return delivered.size() == 1; }));
    // Sent only after the first answer was delivered, so seen[0] and seen[1] are the two attempts
    // of the first request and seen[2] is this one.
    Send(RestApi::getAPI_ChapterAnswer(1, false), "PUT", delivered, "", true, true);
    ASSERT_TRUE(PumpUntil([&] { return delivered.size() == 2; }));
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 3u);
    const std::string key = seen[0].Header("Idempotency-Key");
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(seen[1].Header("Idempotency-Key"), key);
    EXPECT_FALSE(seen[2].Header("Idempotency-Key").empty());
    EXPECT_NE(seen[2].Header("Idempotency-Key"), key);
}

// Judge needs only the response, so no server or shell is built.
TEST(RequestEngineRules, AnswersAreJudgedAsListed) {
    using J = ClientServerManager::Judgement;
    // A null contentType leaves the header out, which is not the same as an empty value. The
    // header's name is stored in lower case.
    auto answer = [](long status, const char* contentType, std::string body) {
        Platform::HttpResponse r;
        r.status = status;
        if (contentType) r.headers.push_back({"content-type", contentType});
        r.body = std::move(body);
        return r;
    };
    Platform::HttpResponse transport;
    transport.transportError = true;
    // The body is searched for page text only in some cases: miner text under a JSON type is Ok,
    // under text/html it is Malformed. A 400 is Ok unless it is the CDN's page, and that match
    // depends on letter case, since "<HTML>400 Cloudflare" passes as Ok. A 401 has its own result,
    // while 403, 404 and 405 are retried like the 5xx answers.
    struct Case {
        const char* name;
        Platform::HttpResponse response;
        J judged;
    } cases[] = {
        {"no response", transport, J::Transport},
        {"json 200", answer(200, "application/json", "{}"), J::Ok},
        {"no content type", answer(200, nullptr, "{}"), J::Malformed},
        {"empty body", answer(200, "application/json", ""), J::Malformed},
        {"miner page", answer(200, "text/html", "<html><iframe>Miner"), J::Malformed},
        {"miner text in a JSON answer", answer(200, "application/json; charset=utf-8", "<html><iframe>miner"), J::Ok},
        {"500", answer(500, "application/json", "{}"), J::Retryable},
        {"503", answer(503, "application/json", "{}"), J::Retryable},
        {"403", answer(403, "application/json", "{}"), J::Retryable},
        {"404", answer(404, "application/json", "{}"), J::Retryable},
        {"405", answer(405, "application/json", "{}"), J::Retryable},
        {"400 JSON", answer(400, "application/json", R"({"errors":["x"]})"), J::Ok},
        {"400 CDN page", answer(400, "text/html", "<html>400 cloudflare"), J::Retryable},
        {"400 CDN page other case", answer(400, "text/html", "<HTML>400 Cloudflare"), J::Ok},
        {"401", answer(401, "application/json", "{}"), J::Unauthorized},
        {"402", answer(402, "application/json", "{}"), J::Ok},
    };
    for (const Case& c : cases) EXPECT_EQ(ClientServerManager::Judge(c.response), c.judged) << c.name;
}

}  // namespace
}  // namespace QuilloraTest
