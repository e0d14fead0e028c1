#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "net/CSRequestHelper.h"
#include "net/JsonRead.h"
#include "net/RequestUi.h"
#include "platform/http/HttpResponse.h"

namespace Quillora::Api {

// The one engine every call to the game server goes through: sets the loading panel, adds
// headers and the JSON body, classifies every answer, retries transport failures, malformed
// answers and server errors three times without a word, then queues the request on the
// network-error box for the player to resend. Every failure is reported to the server.
// Main thread only; callbacks run on the main thread, possibly after the caller's screen closed.
class ClientServerManager {
public:
    static constexpr long CONNECT_TIMEOUT_MS = 1000;
    static constexpr const char* JSON_CONTENT_TYPE = "application/json; charset=UTF-8";

    enum class SendResult {
        Sent,
        NotImplemented,  // TRACE, HEAD, OPTIONS, CONNECT
        UnknownMethod,   // "Unidentified Request Method!!!"
        NoMethod,        // "Request Method should not be NULL!!!"
    };

    // How one attempt's answer was judged.
    enum class Judgement { Ok, Transport, Malformed, Retryable, Unauthorized };
    static const char* JudgementName(Judgement j);

    using TextCallback = std::function<void(const std::string& text)>;

    // The callback receives the raw answer text and parses it itself (see ParseResponse).
    // A refused method is the caller's programming error: it is logged and nothing is sent.
    static SendResult SendServerCall(std::shared_ptr<CSRequestHelper> request, TextCallback responseCallback,
                                     bool shouldShowLoading, bool shouldBlockUiEvents);
    static SendResult SendServerCall(CSRequestHelper request, TextCallback responseCallback, bool shouldShowLoading,
                                     bool shouldBlockUiEvents) {
        return SendServerCall(std::make_shared<CSRequestHelper>(std::move(request)), std::move(responseCallback),
                              shouldShowLoading, shouldBlockUiEvents);
    }
    // The answer parsed into a model; an answer that does not parse is reported and not delivered.
    template <class T>
    static SendResult SendServerCall(std::shared_ptr<CSRequestHelper> request, std::function<void(const T&)> callback,
                                     bool shouldShowLoading, bool shouldBlockUiEvents) {
        return SendServerCall(std::move(request),
                              TextCallback([callback = std::move(callback)](const std::string& text) {
                                  T model{};
                                  if (ParseResponse(text, model) && callback) callback(model);
                              }),
                              shouldShowLoading, shouldBlockUiEvents);
    }

    // Parses an answer inside a response callback. A text that is not a JSON object is
    // reported against the request being delivered, as any failure inside a callback is,
    // and the model keeps its defaults.
    template <class T>
    static bool ParseResponse(std::string_view text, T& model) {
        if (JsonRead::ParseDocument(text, model)) return true;
        ReportDeliveryError("JSON parse error: the answer is not a JSON object",
                            "\nClientServerManager::ParseResponse<" + TypeName(typeid(T)) + ">");
        return false;
    }
    // Reports a failure met while handling the answer now being delivered (logged only
    // when no delivery is running).
    // A readable name of a type, for reports.
    static std::string TypeName(const std::type_info& type);
    // `stackTrace` follows "\nStack trace" in the report.
    static void ReportDeliveryError(const std::string& message, const std::string& stackTrace = "");

    // --- the rules, public for the tools that show a server developer how answers are judged ---
    static bool IsMalformedResponse(const Platform::HttpResponse* response);
    static bool IsStatusCodeToRetry(const Platform::HttpResponse* response);
    static bool CheckLogoutError(const Platform::HttpResponse* response);
    static Judgement Judge(const Platform::HttpResponse& response);

    // Seen after every attempt (attempt number from 1 per request); for diagnostics.
    static inline std::function<void(const CSRequestHelper&, int attempt, const Platform::HttpResponse&, Judgement)>
        attemptObserver;

    // The loading panel and retry box of the interface; installed by the application root.
    static inline RequestUi* requestUi = nullptr;

private:
    struct Call;
    struct Attempt;
    static void SendAttempt(std::shared_ptr<Call> call);
    static void OnAttemptEnd(std::shared_ptr<Attempt> attempt, const Platform::HttpResponse& response);
    static void Deliver(const std::shared_ptr<Attempt>& attempt, const Platform::HttpResponse& response);
};

}  // namespace Quillora::Api
