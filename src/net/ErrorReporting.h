#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "net/CSRequestHelper.h"

namespace Quillora::Api {

// Tells the game server about every failure the client meets, as plain text, fire and
// forget: a report is never retried and its own failure is ignored. Secret members of the
// request body and of the answer are blanked first (see ReportRedaction). Also watches the
// free storage after downloads.
class ErrorReporting {
public:
    static void Send(const std::string& msg);
    // A failed or unusable answer: `stringData` absent reads "null".
    static void Send(const CSRequestHelper& currentRequest, long nStatusCode, const std::string& errorType,
                     const std::optional<std::string>& stringData);
    // A check of an answer that failed (start-up configuration).
    static void Send(const CSRequestHelper& currentRequest, const std::optional<std::string>& response,
                     const std::optional<std::string>& exceptionMessage);
    // A failure after a request (in-game dressing, screenshot upload).
    static void Send(const CSRequestHelper& currentRequest, const std::string& exceptionMessage);

    // The texts the four forms send, without sending them.
    static std::string BuildReport(const CSRequestHelper& currentRequest, long nStatusCode,
                                   const std::string& errorType, const std::optional<std::string>& stringData);
    static std::string BuildReport(const CSRequestHelper& currentRequest, const std::optional<std::string>& response,
                                   const std::optional<std::string>& exceptionMessage);
    static std::string BuildReport(const CSRequestHelper& currentRequest, const std::string& exceptionMessage);

    // True when the storage is nearly full; the disk-full message has then been shown.
    static bool CheckDiskIfLow();
    // Either answer quits the application.
    static void ShowDiskFullErrorMessage();

    // Reports handed to the HTTP client since the start (or the last ResetCount).
    static size_t SentCount();
    static void ResetCount();
};

}  // namespace Quillora::Api
