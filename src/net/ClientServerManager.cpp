/*
 * Sends requests to the game server and decides what becomes of each answer. SendServerCall checks
 * the method and builds one Call, from which SendAttempt makes a new HTTP request for each
 * attempt. OnAttemptEnd then resends, hands the request to the retry box, ends it on a 401, or
 * passes the answer to Deliver, which runs the callback. The retry count lives in the shared
 * request and so carries over between attempts. While a callback runs, g_delivering tells
 * ReportDeliveryError which request a failure belongs to.
 */
#include "net/ClientServerManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <typeinfo>
#include <utility>

#include "net/ErrorReporting.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/http/HttpClient.h"

namespace Quillora::Api {

namespace {

void SetLoadingPanel(bool show, bool block) {
    if (auto* ui = ClientServerManager::requestUi) ui->ShowLoading(show, block);
}

// One of the values of every Content-Type header is exactly "application/json".
bool HasJsonContentType(const Platform::HttpResponse& r) {
    for (const std::string& header : r.GetHeaderValues("Content-Type")) {
        size_t start = 0;
        // Equality is allowed so that an empty last piece is still looked at; after it `start` is
        // size + 1 and the loop ends before substr could throw. In "application/json;
        // charset=utf-8" the first piece ends at index 16 and matches.
        while (start <= header.size()) {
            size_t end = header.find_first_of(";,", start);
            if (end == std::string::npos) end = header.size();
            if (Platform::Strings::ToLower(
                    Platform::Strings::Trim(std::string_view(header).substr(start, end - start))) == "application/json")
                return true;
            start = end + 1;
        }
    }
    return false;
}

// The result becomes the request's new retry count in OnAttemptEnd. With no interface, a count of
// 2 resends at once and gives back 1.
int AskToRetry(int retryCounter, std::function<void()> retryEvent) {
    if (auto* ui = ClientServerManager::requestUi) return ui->AskToRetry(retryCounter, std::move(retryEvent));
    // Without a root there is no one to ask: resend while retries remain, then give up.
    if (retryCounter <= 0) {
        Platform::LogError("no application root to ask the player; the failed request is dropped");
        return 0;
    }
    if (retryEvent) retryEvent();
    return retryCounter - 1;
}

}  // namespace

// What every attempt of one request shares.
struct ClientServerManager::Call {
    // Read again by each attempt, so a change to its headers, body or timeout shows in the next
    // one; the method is fixed in `method`.
    std::shared_ptr<CSRequestHelper> request;
    TextCallback callback;
    bool shouldShowLoading = false;
    bool shouldBlockUiEvents = false;
    std::string method;  // upper-cased
    int attempts = 0;
};

// One attempt and the action that sends its request again (made at most once).
struct ClientServerManager::Attempt {
    std::shared_ptr<Call> call;
    int number = 0;
    std::function<void()> retryAction;

    const std::function<void()>& RetryAction() {
        if (!retryAction) {
            // Captures the Call and not the Attempt: the Attempt stores this function, and a
            // function holding its own owner would keep both alive forever. The copy also lets the
            // retry box keep the action after the Attempt is gone.
            retryAction = [call = call] {
                Platform::LogInfo("Retrying.. => " + call->request->Uri);
                ClientServerManager::SendAttempt(call);
            };
        }
        return retryAction;
    }
};

namespace {

// The attempt whose answer is being delivered, so that a failure inside the callback is
// reported against its request.
struct Delivering {
    const CSRequestHelper* request = nullptr;
    long status = 0;
    const std::string* text = nullptr;
};
// A null request means that no delivery is running. The pointers are borrowed from Deliver and
// hold only until it returns.
Delivering g_delivering;

}  // namespace

std::string ClientServerManager::TypeName(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : t.name();
    // __cxa_demangle allocates with malloc, so the caller frees the buffer; on failure `d` is
    // null, which free accepts.
    std::free(d);
    return out;
}

const char* ClientServerManager::JudgementName(Judgement j) {
    switch (j) {
        case Judgement::Ok:
            return "ok";
        case Judgement::Transport:
            return "transport";
        case Judgement::Malformed:
            return "malformed";
        case Judgement::Retryable:
            return "retryable";
        case Judgement::Unauthorized:
            return "unauthorized";
    }
    return "ok";
}

// A null response stands for a transport failure and counts as malformed, which OnAttemptEnd
// relies on. An answer without a body is malformed whatever its status.
bool ClientServerManager::IsMalformedResponse(const Platform::HttpResponse* r) {
    if (!r || r->transportError) return true;
    if (!r->HasHeader("content-type")) return true;
    if (r->body.empty()) return true;
    // The page a hijacked network serves in place of our answer.
    const std::string body = Platform::Strings::ToLower(r->body);
    return Platform::Strings::Contains(body, "<html") && Platform::Strings::Contains(body, "<iframe") &&
           Platform::Strings::Contains(body, "miner") && !HasJsonContentType(*r);
}

// Other 4xx codes, such as 409, are not retried: apart from 401 they reach the callback, which
// finds the reason in the body.
bool ClientServerManager::IsStatusCodeToRetry(const Platform::HttpResponse* r) {
    if (!r || r->transportError) return true;
    const long s = r->status;
    if (s >= 500 || s == 403 || s == 404 || s == 405) return true;
    // The content-delivery network's own error page, not the game server's answer.
    return s == 400 && Platform::Strings::Contains(r->body, "<html") &&
           Platform::Strings::Contains(r->body, "cloudflare") && Platform::Strings::Contains(r->body, "400");
}

bool ClientServerManager::CheckLogoutError(const Platform::HttpResponse* r) {
    return r && !r->transportError && r->status == 401;
}

// Tests in the same order as OnAttemptEnd, and the first match wins: a 500 with an empty body is
// malformed, not retryable. Transport comes first because the two checks after it are also true
// for a transport failure.
ClientServerManager::Judgement ClientServerManager::Judge(const Platform::HttpResponse& r) {
    if (r.transportError) return Judgement::Transport;
    if (IsMalformedResponse(&r)) return Judgement::Malformed;
    if (IsStatusCodeToRetry(&r)) return Judgement::Retryable;
    if (CheckLogoutError(&r)) return Judgement::Unauthorized;
    return Judgement::Ok;
}

ClientServerManager::SendResult ClientServerManager::SendServerCall(std::shared_ptr<CSRequestHelper> request,
                                                                    TextCallback responseCallback,
                                                                    bool shouldShowLoading, bool shouldBlockUiEvents) {
    if (!request || request->Method.empty()) {
        Platform::LogError("Request Method should not be NULL!!!");
        return SendResult::NoMethod;
    }
    // Only this copy is upper-cased; the request keeps the caller's spelling, which is what error
    // reports show.
    const std::string method = Platform::Strings::ToUpper(request->Method);
    if (method == "TRACE" || method == "HEAD" || method == "OPTIONS" || method == "CONNECT") {
        Platform::LogError("request method " + method + " is not implemented; nothing sent to " + request->Uri);
        return SendResult::NotImplemented;
    }
    if (method != "GET" && method != "POST" && method != "PUT" && method != "DELETE") {
        Platform::LogError("Unidentified Request Method!!!");
        return SendResult::UnknownMethod;
    }
    auto call = std::make_shared<Call>();
    call->request = std::move(request);
    call->callback = std::move(responseCallback);
    call->shouldShowLoading = shouldShowLoading;
    call->shouldBlockUiEvents = shouldBlockUiEvents;
    call->method = method;
    SendAttempt(std::move(call));
    return SendResult::Sent;
}

void ClientServerManager::SendAttempt(std::shared_ptr<Call> call) {
    // Set again for each attempt, because OnAttemptEnd hides the panel as soon as an answer
    // arrives.
    SetLoadingPanel(call->shouldShowLoading, call->shouldBlockUiEvents);
    const CSRequestHelper& r = *call->request;
    Platform::HttpRequest http;
    http.method = call->method;
    http.url = r.Uri;
    const bool withBody = call->method != "GET";
    for (const auto& [name, value] : r.Headers) {
        // The body's type is ours to state.
        if (withBody && Platform::Strings::ToLower(name) == "content-type") continue;
        http.AddHeader(name, value);
    }
    if (withBody) {
        http.body = r.BodyString;
        http.AddHeader("Content-Type", JSON_CONTENT_TYPE);
    }
    // Responses are never cached by the client; connections are kept alive by it.
    http.connectTimeoutMs = CONNECT_TIMEOUT_MS;
    // Seconds become milliseconds, 60 giving 60000; zero and negative values both become 0.
    http.timeoutMs = r.Timeout > 0 ? static_cast<long>(r.Timeout) * 1000L : 0;

    auto attempt = std::make_shared<Attempt>();
    attempt->call = call;
    // Counts from 1 and keeps rising over the player's resends, unlike the retry count, which
    // stops at 0.
    attempt->number = ++call->attempts;
    // The lambda's shared pointer keeps the Attempt, its Call and the request alive until the
    // answer comes.
    Platform::HttpClient::Instance().Send(
        std::move(http), [attempt](const Platform::HttpResponse& response) { OnAttemptEnd(attempt, response); });
}

void ClientServerManager::OnAttemptEnd(std::shared_ptr<Attempt> attempt, const Platform::HttpResponse& response) {
    Call& call = *attempt->call;
    CSRequestHelper& r = *call.request;
    // Runs before this answer lowers the retry count, so the observer sees the count as it was.
    if (attemptObserver) attemptObserver(r, attempt->number, response, Judge(response));

    SetLoadingPanel(false, false);
    // From here on a null `res` means a transport failure, so the checks below need no separate
    // case for it.
    const Platform::HttpResponse* res = response.transportError ? nullptr : &response;
    const long status = res ? res->status : 0;
    const std::optional<std::string> text = res ? std::optional<std::string>(res->body) : std::nullopt;

    const bool malformed = IsMalformedResponse(res);
    if (response.transportError || malformed) {
        // With the default of 3, the first three bad answers each lower the count and resend at
        // once. The fourth is reported and goes on below: a transport failure to the retry box, a
        // malformed answer wherever its status leads.
        if (r.retryCounter > 0) {
            --r.retryCounter;
            attempt->RetryAction()();
            return;
        }
        if (malformed) ErrorReporting::Send(r, status, "Malformed Response = ", text);
    }
    if (IsStatusCodeToRetry(res)) {
        if (r.retryCounter <= 0) ErrorReporting::Send(r, status, "Server error", text);
        // Both the count and the resend action go to AskToRetry, which decides when to resend. The
        // report above waits until the count is used up, so earlier failures of this kind stay
        // unreported.
        r.retryCounter = AskToRetry(r.retryCounter, attempt->RetryAction());
        return;
    }
    if (CheckLogoutError(res)) return;
    Deliver(attempt, response);
}

void ClientServerManager::Deliver(const std::shared_ptr<Attempt>& attempt, const Platform::HttpResponse& response) {
    Call& call = *attempt->call;
    CSRequestHelper& r = *call.request;
    const std::string& text = response.body;
    if (text.empty()) {
        if (r.retryCounter > 0) {
            --r.retryCounter;
            attempt->RetryAction()();
            return;
        }
        // No return follows: the callback still runs, with an empty text, so a caller waiting for
        // its answer is not left hanging.
        ErrorReporting::Send(r, response.status, "Scripting error: Possible server error: empty response from server!",
                             text);
    }
    // The callback may send new requests and even drop the caller's last reference to this one.
    auto keep = attempt->call;
    // Saved and put back at the end, so that a delivery nested inside the callback does not leave
    // the outer one without its request.
    Delivering previous = g_delivering;
    g_delivering = {keep->request.get(), response.status, &text};
    try {
        if (keep->callback) keep->callback(text);
    } catch (const std::exception& e) {
        // Reported while g_delivering is still set. typeid on the reference names the type
        // actually thrown, such as std::out_of_range, not std::exception.
        ReportDeliveryError(e.what(), "\n" + TypeName(typeid(e)));
    } catch (...) {
        ReportDeliveryError("unknown error");
    }
    g_delivering = previous;
}

void ClientServerManager::ReportDeliveryError(const std::string& message, const std::string& stackTrace) {
    // Callers start `stackTrace` with a line break so that it stands on its own line below the
    // heading.
    const std::string errorType = "Scripting error: " + message + "\nStack trace" + stackTrace;
    Platform::LogError(errorType);
    if (!g_delivering.request) return;
    ErrorReporting::Send(*g_delivering.request, g_delivering.status, errorType,
                         g_delivering.text ? std::optional<std::string>(*g_delivering.text) : std::nullopt);
}

}  // namespace Quillora::Api
