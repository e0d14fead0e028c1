/*
 * Translates between the account calls' structs and their JSON. Requests go out through ToJson,
 * whose key strings are what the server receives; answers come in through the FromJson overloads,
 * which fill the shared base fields first and then the call's own payload. Renaming a C++ field is
 * harmless, but changing a key string changes the exchange with the server.
 */
#include "account/AccountResponses.h"

#include "net/JsonRead.h"

namespace Quillora {

using Api::JsonRead::Read;

nlohmann::json QuilloraLoginInputParams::ToJson() const {
    // Each entry is a pair that starts with a string, so the JSON library builds an object and not
    // an array. Empty fields are still sent, as "".
    return {{"adId", adId}, {"gameCenterId", gameCenterId}, {"email", email}, {"password", password}};
}
nlohmann::json QuilloraSignupInputParams::ToJson() const {
    return {{"adId", adId},
            {"gameCenterId", gameCenterId},
            {"email", email},
            {"password", password},
            {"username", username}};
}
nlohmann::json FBInputParams::ToJson() const {
    return {{"adId", adId},   {"gameCenterId", gameCenterId}, {"facebook_id", facebook_id},
            {"email", email}, {"username", username},         {"accessToken", accessToken}};
}
nlohmann::json QuilloraChangeUserNameInputParams::ToJson() const { return {{"username", username}}; }

namespace RecoverPasswordResponse {
nlohmann::json InputParams::ToJson() const { return {{"email", email}}; }
void FromJson(const nlohmann::json& j, Payload& out) { Read(j, "message", out.message); }
void FromJson(const nlohmann::json& j, RootObject& out) {
    // Qualified and cast to the base part on purpose: a plain FromJson(j, out) would choose this
    // same overload and recurse without end.
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    Read(j, "payload", out.payload);
}
}  // namespace RecoverPasswordResponse

namespace GetUserName {
void FromJson(const nlohmann::json& j, Payload& out) {
    Read(j, "username", out.username);
    Read(j, "price", out.price);
}
void FromJson(const nlohmann::json& j, RootObject& out) {
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    Read(j, "payload", out.payload);
}
}  // namespace GetUserName

namespace UploadScreenshotResponse {
nlohmann::json InputParams::ToJson() const { return {{"image", image}}; }
void FromJson(const nlohmann::json& j, Payload& out) { Read(j, "url", out.url); }
void FromJson(const nlohmann::json& j, RootObject& out) {
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    Read(j, "payload", out.payload);
}
}  // namespace UploadScreenshotResponse

}  // namespace Quillora
