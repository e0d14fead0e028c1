#pragma once

#include <string>

namespace Quillora::Api {

// The two identifiers the server uses to recognise a guest, read once when the root starts.
// The advertising identifier arrives later from the platform (on the main thread); until
// then it reads empty and the start-up flow keeps waiting.
class AdvertisingID {
public:
    // Used when the platform answers with an error, or with no identifier at all.
    static constexpr const char* NO_IDENTIFIER = "00000000";

    static inline std::string advertisingId;
    static inline std::string device_id;

    static void Init();
    static std::string getAdvertisingID() { return advertisingId; }
    static std::string getDeviceID() { return device_id; }
    static bool IsReady() { return !advertisingId.empty(); }

    // What the platform's answer becomes.
    static void OnAnswer(const std::string& id, const std::string& error);
    static void Reset();
};

}  // namespace Quillora::Api
