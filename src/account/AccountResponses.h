/*
 * Declares what the account calls send and what they get back. Request structs turn themselves
 * into JSON with ToJson; each answer is a RootObject that adds its own payload to the fields
 * shared by all answers and is filled by the free FromJson functions of its namespace.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "net/BaseRootObject.h"

namespace Quillora {

// Bodies of the sign-in, sign-up and social calls.
struct QuilloraLoginInputParams {
    std::string adId, gameCenterId, email, password;
    nlohmann::json ToJson() const;
};
struct QuilloraSignupInputParams {
    std::string adId, gameCenterId, email, password, username;
    nlohmann::json ToJson() const;
};
struct FBInputParams {
    // Callers fill these structs by position in braces, and all the fields are strings, so
    // reordering them still compiles but sends values under the wrong keys.
    std::string adId, gameCenterId, facebook_id, email, username, accessToken;
    nlohmann::json ToJson() const;
};
struct QuilloraChangeUserNameInputParams {
    std::string username;
    nlohmann::json ToJson() const;
};

namespace RecoverPasswordResponse {
struct InputParams {
    std::string email;
    nlohmann::json ToJson() const;
};
struct Payload {
    std::string message;
};
struct RootObject : Api::BaseRootObject {
    Payload payload;
};
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);
}  // namespace RecoverPasswordResponse

namespace GetUserName {
struct Payload {
    std::string username;
    // Starts at 0, so the price is defined even before a payload has been read.
    int price = 0;
};
struct RootObject : Api::BaseRootObject {
    Payload payload;
};
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);
}  // namespace GetUserName

namespace UploadScreenshotResponse {
struct InputParams {
    std::string image;  // the JPEG picture as standard Base64 text
    nlohmann::json ToJson() const;
};
struct Payload {
    std::string url;
};
struct RootObject : Api::BaseRootObject {
    Payload payload;
};
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);
}  // namespace UploadScreenshotResponse

}  // namespace Quillora
