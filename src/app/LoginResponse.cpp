/*
 * Copies a sign-in answer from JSON into the structs, one overload per level: the common envelope
 * and payload, then the account, then its pictures. Every field goes through the same Read helper,
 * nested structs included. The quoted names are the wire names and match the members one for one,
 * so renaming a member must not change the string beside it.
 */
#include "app/LoginResponse.h"

#include "net/JsonRead.h"

namespace Quillora::LoginResponse {

using Api::JsonRead::Read;

void FromJson(const nlohmann::json& j, Media& out) {
    Read(j, "picture", out.picture);
    Read(j, "cover", out.cover);
}

void FromJson(const nlohmann::json& j, User& out) {
    Read(j, "id", out.id);
    Read(j, "device_id", out.device_id);
    Read(j, "ad_id", out.ad_id);
    Read(j, "guest", out.guest);
    Read(j, "email", out.email);
    Read(j, "ip", out.ip);
    Read(j, "country", out.country);
    Read(j, "username", out.username);
    Read(j, "gender", out.gender);
    Read(j, "firstname", out.firstname);
    Read(j, "lastname", out.lastname);
    Read(j, "birthday", out.birthday);
    Read(j, "currency_soft", out.currency_soft);
    Read(j, "currency_hard", out.currency_hard);
    // A nested object, with its own FromJson overload above.
    Read(j, "media", out.media);
    Read(j, "game_played_ids", out.game_played_ids);
    Read(j, "purchases", out.purchases);
    Read(j, "facebook_id", out.facebook_id);
    Read(j, "referral_code", out.referral_code);
    Read(j, "referral_completed", out.referral_completed);
    Read(j, "referral_id", out.referral_id);
    Read(j, "description", out.description);
    Read(j, "notifications_unread", out.notifications_unread);
    Read(j, "platforms", out.platforms);
    Read(j, "reset_password_code", out.reset_password_code);
    Read(j, "state", out.state);
    Read(j, "email_notification", out.email_notification);
    Read(j, "password_reset_at", out.password_reset_at);
    Read(j, "activated_at", out.activated_at);
    Read(j, "logged_at", out.logged_at);
    Read(j, "created_at", out.created_at);
    Read(j, "transactions", out.transactions);
}

void FromJson(const nlohmann::json& j, Payload& out) {
    Read(j, "message", out.message);
    Read(j, "token", out.token);
    // The target is optional, so code that uses the payload has to test for a user before reading
    // it.
    Read(j, "user", out.user);
    Read(j, "code", out.code);
}

void FromJson(const nlohmann::json& j, RootObject& out) {
    // The cast hands over the base part of the same object, so the common fields land in out
    // itself and not in a copy. The payload is then added to them.
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    Read(j, "payload", out.payload);
}

}  // namespace Quillora::LoginResponse
