/*
 * Turns failed requests into plain-text reports and posts them to the game server. Each Send that
 * takes a request builds its text with the matching BuildReport and passes it to Send(msg), which
 * logs it and makes the HTTP call. Redaction happens while a report is built, so a text given
 * straight to Send(msg) goes out unchanged.
 */
#include "net/ErrorReporting.h"

#include <atomic>

#include "net/ReportRedaction.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/device/DiskSpaceWatch.h"
#include "platform/http/HttpClient.h"

namespace Quillora::Api {

namespace {

// Atomic, so the count can be read or reset on a different thread from the one that sends.
std::atomic<size_t> g_sent{0};

constexpr long REPORT_CONNECT_TIMEOUT_MS = 1000;
constexpr long REPORT_TIMEOUT_MS = 60000;

std::string Body(const CSRequestHelper& r) { return ReportRedaction::Redact(r.BodyString); }

}  // namespace

// Goes straight to the HTTP client and not through ClientServerManager, which would retry a failed
// report and report that failure in turn.
void ErrorReporting::Send(const std::string& msg) {
    Platform::LogError("Error Message posting to server = " + msg);
    Platform::HttpRequest request;
    request.method = "POST";
    request.url = RestApi::getAPI_ReportError();
    request.AddHeader("Content-Type", "application/json; charset=UTF-8");
    request.body = msg;
    request.connectTimeoutMs = REPORT_CONNECT_TIMEOUT_MS;
    request.timeoutMs = REPORT_TIMEOUT_MS;
    // Counted before the hand-over, so reports that never arrive are included.
    ++g_sent;
    Platform::HttpClient::Instance().Send(std::move(request), [](const Platform::HttpResponse&) {});
}

std::string ErrorReporting::BuildReport(const CSRequestHelper& r, long nStatusCode, const std::string& errorType,
                                        const std::optional<std::string>& stringData) {
    // An absent answer reads "null" while an empty one leaves a blank line, which keeps the two
    // cases apart.
    return "URL: " + r.Uri + "\n" + "BODY: " + Body(r) + "\n" + "METHOD: " + r.Method + "\n" +
           "Status Code: " + std::to_string(nStatusCode) + "\n" + "Error Type: " + errorType + "\n" + "Data: \n" +
           (stringData ? ReportRedaction::Redact(*stringData) : std::string("null")) + "\n";
}

std::string ErrorReporting::BuildReport(const CSRequestHelper& r, const std::optional<std::string>& response,
                                        const std::optional<std::string>& exceptionMessage) {
    std::string text = "URL: " + r.Uri + "\n" + "Resulting Exception: \n" +
                       (exceptionMessage ? *exceptionMessage : std::string("null")) + "\n" + "BODY: " + Body(r) + "\n" +
                       "METHOD: " + r.Method + "\n\n";
    // Without a response this line is left out altogether, whereas a missing exception message is
    // written as "null".
    if (response) text += "Output Text: " + ReportRedaction::Redact(*response) + "\n";
    return text;
}

// The message comes last in this form, after a blank line below the method.
std::string ErrorReporting::BuildReport(const CSRequestHelper& r, const std::string& exceptionMessage) {
    return "URL: " + r.Uri + "\n" + "Resulting Exception: \n" + "BODY: " + Body(r) + "\n" + "METHOD: " + r.Method +
           "\n\n" + exceptionMessage + "\n";
}

void ErrorReporting::Send(const CSRequestHelper& r, long nStatusCode, const std::string& errorType,
                          const std::optional<std::string>& stringData) {
    Send(BuildReport(r, nStatusCode, errorType, stringData));
}

void ErrorReporting::Send(const CSRequestHelper& r, const std::optional<std::string>& response,
                          const std::optional<std::string>& exceptionMessage) {
    Send(BuildReport(r, response, exceptionMessage));
}

void ErrorReporting::Send(const CSRequestHelper& r, const std::string& exceptionMessage) {
    Send(BuildReport(r, exceptionMessage));
}

bool ErrorReporting::CheckDiskIfLow() { return Platform::DiskSpaceWatch::CheckDiskIfLow(); }

void ErrorReporting::ShowDiskFullErrorMessage() { Platform::DiskSpaceWatch::ShowDiskFullErrorMessage(); }

size_t ErrorReporting::SentCount() { return g_sent.load(); }

void ErrorReporting::ResetCount() { g_sent = 0; }

}  // namespace Quillora::Api
