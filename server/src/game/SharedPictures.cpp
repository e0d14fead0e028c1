/*
 * Takes a shared picture as Base64, re-encodes it as JPEG, stores it under a random name and reads
 * it back by that name. Upload uses two sessions, one to check the player before the costly
 * decoding and one to write the row, so that no connection is held in between. Pictures are stored
 * as Base64 text, which Find turns back into bytes.
 */
#include "game/SharedPictures.h"

#include <sodium.h>

#include "game/PictureRecoder.h"
#include "game/SessionGuard.h"

namespace quillora::server::game {

using nlohmann::json;

namespace {
std::optional<std::string> FromBase64(const std::string& text, size_t maxBytes)
{
    // Refuses oversized text before allocating. Four characters carry three bytes; the 3 spare
    // bytes allow for padding and rounding, so the bound is approximate.
    if (text.size() / 4 * 3 > maxBytes + 3)
        return std::nullopt;
    // The division drops an incomplete last group, and the extra 3 bytes leave room for it: 10
    // characters give 6 + 3 = 9.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    size_t len = 0;
    // Blanks and line breaks inside the text are skipped. With no end pointer given, libsodium
    // fails on text it cannot consume to the end.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), " \r\n", &len, nullptr,
            sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    out.resize(len);
    return out;
}

std::string ToBase64(const std::string& bytes)
{
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(
        out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    // The encoded length from libsodium counts the closing zero byte, which must not become part
    // of the string.
    out.resize(out.size() - 1);
    return out;
}

// 16 random bytes become 32 lowercase hex digits, the form ValidId accepts, and the 33rd character
// holds the closing zero. A change to the form has to be made in both.
std::string NewId()
{
    unsigned char raw[16];
    randombytes_buf(raw, sizeof raw);
    char hex[33];
    sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
    return hex;
}
} // namespace

bool SharedPictures::ValidId(const std::string& id)
{
    if (id.size() != 32)
        return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

void SharedPictures::Refuse(Reply& reply, const RequestInfo& req, const char* key, int status) const
{
    reply.status = status;
    reply.errors.push_back(app_.Messages().Get(key, req.language));
}

Reply SharedPictures::Upload(const RequestInfo& req, std::int64_t avatarId, const std::string& image)
{
    Reply reply;
    {
        // The block ends the lease before decoding starts.
        auto [s, player] = SessionGuard::Read(app_, req, reply);
        if (!player)
            return reply;
        if (player->avatar.id != avatarId) {
            Refuse(reply, req, "NOT_FOUND", 404);
            return reply;
        }
    }
    auto bytes = FromBase64(image, settings_.maxPictureBytes);
    if (!bytes) {
        // FromBase64 gives no reason for failing, so the size estimate is repeated here to choose
        // between 413 and 400.
        Refuse(reply, req, image.size() / 4 * 3 > settings_.maxPictureBytes ? "PICTURE_TOO_LARGE" : "PICTURE_INVALID",
            image.size() / 4 * 3 > settings_.maxPictureBytes ? 413 : 400);
        return reply;
    }
    // Decoding is slow and needs no lock.
    PictureRecoder::Failure failure;
    auto jpeg = PictureRecoder::ToJpeg(*bytes, {settings_.maxPictureBytes, settings_.maxPictureSide}, failure);
    if (!jpeg) {
        Refuse(reply, req, failure == PictureRecoder::Failure::TooLarge ? "PICTURE_TOO_LARGE" : "PICTURE_INVALID",
            failure == PictureRecoder::Failure::TooLarge ? 413 : 400);
        return reply;
    }
    const std::string id = NewId();
    // Authenticates again, because the session may have ended while the picture was decoded.
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    s.Prepare("INSERT INTO shared_pictures(id, avatar_id, data, created_at) VALUES (?, ?, ?, ?)")
        .Bind(1, id)
        .Bind(2, player->avatar.id)
        .Bind(3, ToBase64(*jpeg))
        .Bind(4, app_.Clock().Now())
        .Run();
    if (!s.Commit()) {
        Refuse(reply, req, "SERVER_ERROR", 500);
        return reply;
    }
    reply.payload = json {{"url", req.baseUrl + "/shared/" + id + ".jpg"}};
    return reply;
}

std::optional<std::string> SharedPictures::Find(const std::string& id)
{
    // Rejects names NewId could not have made before a connection is leased.
    if (!ValidId(id))
        return std::nullopt;
    std::string data;
    {
        auto s = app_.Database().Lock();
        auto q = s.Prepare("SELECT data FROM shared_pictures WHERE id = ?");
        q.Bind(1, id);
        if (!q.Step())
            return std::nullopt;
        data = q.Text(0);
    }
    // Decodes after the lease has ended. The limit is twice that for uploads, which leaves room
    // for a re-encoded picture larger than the one sent.
    return FromBase64(data, settings_.maxPictureBytes * 2);
}

} // namespace quillora::server::game
