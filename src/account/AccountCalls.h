#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "net/BaseRootObject.h"

namespace Quillora::Account {

// The small steps every account screen repeats around a server call.
struct AccountCalls {
    // Sends `method` to `uri` with a JSON body (null: none) and the given headers; the raw
    // answer goes to `done`. An idempotent call (one that spends or grants) carries one key
    // over all of its attempts.
    static void Send(const std::string& uri, const std::string& method, const nlohmann::json& body,
                     const std::map<std::string, std::string>& headers, std::function<void(const std::string&)> done,
                     bool idempotent = false);
    // The session block's counters into the energy read-outs and its advert switches onto the root.
    static void ApplySession(const Api::BaseRootObject& answer);
    // A message box titled with the localized "ERROR" and a single OK.
    static void ShowError(const std::string& text);
    // A message box without title and a single OK.
    static void ShowMessage(const std::string& text);
    // The e-mail and password check of the sign-in forms: the message key, or "" when fine.
    static std::string FormCheck(const std::string& email, const std::string& password);
    // The guest's bearer header (empty when signed out).
    static std::map<std::string, std::string> AuthHeaders();
    static std::string AdId();
    // The games-services player id, "" when not signed in to them.
    static std::string GameCenterId();
    static void ShowLoading(bool show, bool blockInput, bool splashBackground = false);
};

}  // namespace Quillora::Account
