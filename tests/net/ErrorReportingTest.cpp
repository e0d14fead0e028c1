/*
 * Checks the text of error reports, the redaction applied to it and the way reports are sent,
 * together with the low-disk check and the advertising identifier. The text tests call the
 * builders directly and compare whole strings, so a changed label or line break fails them. The
 * others run frames, and those that need the popups or the server build the shell first. Disk
 * hooks and identifier are static state, which the tests reset before they end.
 */
#include "NetTestSupport.h"

#include "app/LocalizeFallback.h"
#include "net/AdvertisingID.h"
#include "net/ReportRedaction.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/DiskSpaceWatch.h"

namespace QuilloraTest {
namespace {

using Quillora::Api::CSRequestHelper;
using Quillora::Api::ErrorReporting;

// Fixed URL and verb, so the expected texts differ only in the body and in the arguments under
// test.
CSRequestHelper Request(std::string body) {
    CSRequestHelper r("https://api.test/en-US/game/q/auth/basic?force=0", "PUT");
    r.BodyString = std::move(body);
    return r;
}

// The argument types pick the form: a status with an error type, an optional response with an
// optional exception, or a plain message. Missing data or a missing exception is written as
// "null", but a missing response drops its "Output Text" line altogether. The message form leaves
// the exception's line empty and puts its text last.
TEST(ErrorReportingTexts, TheFourFormsAreWrittenExactly) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"status with data",
         ErrorReporting::BuildReport(Request(R"({"a":1})"), 503, "Server error", std::string("oops")),
         "URL: https://api.test/en-US/game/q/auth/basic?force=0\nBODY: {\"a\":1}\nMETHOD: PUT\nStatus Code: 503\n"
         "Error Type: Server error\nData: \noops\n"},
        {"no body, no response", ErrorReporting::BuildReport(Request(""), 0, "Malformed Response = ", std::nullopt),
         "URL: https://api.test/en-US/game/q/auth/basic?force=0\nBODY: \nMETHOD: PUT\nStatus Code: 0\n"
         "Error Type: Malformed Response = \nData: \nnull\n"},
        {"response and exception",
         ErrorReporting::BuildReport(Request(""), std::string("{}"), std::string("bad config")),
         "URL: https://api.test/en-US/game/q/auth/basic?force=0\nResulting Exception: \nbad config\nBODY: \n"
         "METHOD: PUT\n\nOutput Text: {}\n"},
        {"no response, no exception", ErrorReporting::BuildReport(Request(""), std::nullopt, std::nullopt),
         "URL: https://api.test/en-US/game/q/auth/basic?force=0\nResulting Exception: \nnull\nBODY: \nMETHOD: PUT\n\n"},
        {"message", ErrorReporting::BuildReport(Request(""), std::string("upload failed")),
         "URL: https://api.test/en-US/game/q/auth/basic?force=0\nResulting Exception: \nBODY: \nMETHOD: PUT\n\n"
         "upload failed\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

// Redaction works by key and reaches into nested objects and lists, in the request's body and in
// the answer. The values under "token" and "newPassword" go, while "email" and "id" stay readable.
TEST(ErrorReportingTexts, SecretsNeverLeaveTheDevice) {
    const std::string body =
        R"({"adId":"12345678","email":"ann@example.com","password":"hunter2","nested":{"accessToken":"fb-secret","list":[{"token":"t1"}]},"newPassword":"p2"})";
    const std::string answer = R"({"payload":{"token":"bearer-xyz","user":{"id":7}}})";
    const std::string report = ErrorReporting::BuildReport(Request(body), 200, "Scripting error: x", answer);
    // Short values such as "t1" and "p2" are searched for in the whole report, so the URL, labels
    // and other values used here must not contain them.
    for (const char* secret : {"hunter2", "fb-secret", "t1", "p2", "bearer-xyz"})
        EXPECT_EQ(report.find(secret), std::string::npos) << secret << " in\n" << report;
    // The format and everything that is not secret stay.
    EXPECT_EQ(report.rfind("URL: https://api.test/en-US/game/q/auth/basic?force=0\nBODY: {", 0), 0u) << report;
    EXPECT_NE(report.find(R"("password":"[REDACTED]")"), std::string::npos);
    EXPECT_NE(report.find(R"("email":"ann@example.com")"), std::string::npos);
    EXPECT_NE(report.find("\nMETHOD: PUT\nStatus Code: 200\n"), std::string::npos);
    EXPECT_NE(report.find(R"("id":7)"), std::string::npos);
    // Text that is not JSON is left as it is.
    EXPECT_EQ(Quillora::Api::ReportRedaction::Redact("plain text"), "plain text");
    // Without a secret key the text comes back character for character, with "value" still before
    // "api".
    EXPECT_EQ(Quillora::Api::ReportRedaction::Redact(R"({"value":0,"api":"unity"})"), R"({"value":0,"api":"unity"})");
}

// Unlike the request tests, this fixture does not build the shell in SetUp, so a test has to call
// BuildShell before it uses the popups or the loading panel.
class ErrorReportingTest : public NetTest {
protected:
    FaultServer server;
};

TEST_F(ErrorReportingTest, AReportIsPostedOnceAsJsonTextWithoutAuthenticationAndNeverRetried) {
    BuildShell(server.Address());
    ErrorReporting::Send("Streaming Asset returned null for key: k fileName=f");
    ASSERT_TRUE(PumpUntil([&] { return server.Reports().size() == 1; }));
    Settle();
    EXPECT_EQ(server.Reports()[0], "Streaming Asset returned null for key: k fileName=f");
    EXPECT_EQ(ErrorReporting::SentCount(), 1u);
    EXPECT_FALSE(loading->IsLoading());

    // Against a server that is down: one attempt, nothing shown.
    Quillora::Config::SetOverride("gameApi", "http://127.0.0.1:" + std::to_string(ClosedPort()));
    // The override applies although the shell is already built. The count goes from 1 to 2 and
    // stays there after settling, so a report that fails is not tried again and does not cause a
    // further report.
    ErrorReporting::Send(CSRequestHelper("u", "GET"), 500, "Server error", std::nullopt);
    Settle();
    EXPECT_EQ(ErrorReporting::SentCount(), 2u);
    EXPECT_FALSE(NetPopupShown());
    EXPECT_FALSE(popup->PopupState());
}

TEST_F(ErrorReportingTest, ALowDiskShowsTheDiskFullMessage) {
    BuildShell(server.Address());
    int shown = 0;
    // 9 MiB counts as low and the 10 MiB used below does not, so exactly 10 MiB is still enough.
    Platform::DiskSpaceWatch::freeSpaceQuery = [] { return std::optional<uint64_t>(9ull * 1024 * 1024); };
    EXPECT_TRUE(ErrorReporting::CheckDiskIfLow());
    EXPECT_TRUE(popup->PopupState());
    EXPECT_EQ(popup->parts().title->text, Quillora::Localize("DISK_SPACE_ALERT_TITLE"));
    // On the disk-full message this button asks the application to quit.
    popup->NoClickEvent();
    EXPECT_TRUE(Platform::Application::quitRequested());

    Platform::DiskSpaceWatch::showDiskFullMessage = [&] { ++shown; };
    Platform::DiskSpaceWatch::freeSpaceQuery = [] { return std::optional<uint64_t>(10ull * 1024 * 1024); };
    EXPECT_FALSE(ErrorReporting::CheckDiskIfLow());
    EXPECT_EQ(shown, 0);
    // The hooks are static and one of them refers to the local `shown`, so they must not stay in
    // place after this test.
    Platform::DiskSpaceWatch::Reset();
}

TEST_F(ErrorReportingTest, TheAdvertisingIdentifierMayArriveLate) {
    using Quillora::Api::AdvertisingID;
    Platform::DeviceInfo::SetAdvertisingDelay(0.05);
    AdvertisingID::Init();
    EXPECT_FALSE(AdvertisingID::IsReady());
    EXPECT_EQ(AdvertisingID::getDeviceID(), "");
    // The start-up wait: look again every 0.2 s until it is set.
    int looks = 0;
    // `++looks` is never zero here, so it only counts the polls and IsReady() decides. More than
    // one look proves that the identifier was not there at once.
    ASSERT_TRUE(PumpUntil([&] { return ++looks && AdvertisingID::IsReady(); }));
    EXPECT_GT(looks, 1);
    EXPECT_FALSE(AdvertisingID::getAdvertisingID().empty());

    struct Case {
        std::string id, error, expected;
    } cases[] = {{"abc", "", "abc"}, {"abc", "denied", "00000000"}, {"", "", "00000000"}};
    // Answers are fed in directly, without the delay. An error outweighs an id that came with it,
    // and an empty id gives the same fallback.
    for (const Case& c : cases) {
        AdvertisingID::OnAnswer(c.id, c.error);
        EXPECT_EQ(AdvertisingID::getAdvertisingID(), c.expected);
    }
    AdvertisingID::Reset();
}

}  // namespace
}  // namespace QuilloraTest
