/*
 * Plain data types for the answer to a sign-in or sign-up, nested as the JSON is: envelope,
 * payload, account, pictures. They hold values only; the FromJson overloads at the end fill them.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/BaseRootObject.h"

namespace Quillora::LoginResponse {

struct Media {
    std::string picture;
    std::string cover;
};

// The account as every sign-in and sign-up answer returns it. Only id, guest, state,
// username and email drive the client; the rest is carried as received.
struct User {
    int id = 0;
    std::string device_id;
    std::string ad_id;
    bool guest = false;
    std::string email;
    std::string ip;
    std::string country;
    std::string username;
    // Kept as raw JSON, as are the other json members: the value may be null or of some other
    // type, so check the type before converting it. A default-constructed one is null.
    nlohmann::json gender;
    nlohmann::json firstname;
    nlohmann::json lastname;
    std::string birthday;
    int currency_soft = 0;
    int currency_hard = 0;
    Media media;
    std::vector<int> game_played_ids;
    int purchases = 0;
    nlohmann::json facebook_id;
    nlohmann::json referral_code;
    nlohmann::json referral_completed;
    nlohmann::json referral_id;
    nlohmann::json description;
    int notifications_unread = 0;
    nlohmann::json platforms;
    nlohmann::json reset_password_code;
    int state = 0;  // 1: e-mail confirmed
    bool email_notification = false;
    nlohmann::json password_reset_at;
    nlohmann::json activated_at;
    nlohmann::json logged_at;
    std::string created_at;
    std::vector<nlohmann::json> transactions;
};

struct Payload {
    std::string message;
    std::string token;
    // Empty means no account was read, which a default User with id 0 could not tell apart from a
    // real one.
    std::optional<User> user;
    std::string code;
};

struct RootObject : Api::BaseRootObject {
    Payload payload;
};

// Declared in the namespace of the types, so an unqualified call with one of them finds its
// overload by argument-dependent lookup.
void FromJson(const nlohmann::json& j, Media& out);
void FromJson(const nlohmann::json& j, User& out);
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);

}  // namespace Quillora::LoginResponse
