/*
 * Answers the support calls: the question list, contact messages and reports, the picture gallery,
 * and a bare session check. Load fills the questions and captions that Faq and Pictures read, so
 * it has to run before them. Calls tied to a player go through SessionGuard::Read, which yields
 * the player or leaves the refusal in the reply. Contact alone writes, in a transaction it opens
 * itself.
 */
#include "game/SupportService.h"

#include <filesystem>
#include <regex>
#include <set>

#include "game/ContactStore.h"
#include "game/ProgressStore.h"
#include "game/SessionGuard.h"

namespace quillora::server::game {

using nlohmann::json;

namespace {

// A missing key, another type or a body that is no object gives an empty string, so malformed
// input ends in Contact's own checks and not in a JSON exception.
std::string StringMember(const json& obj, const char* key)
{
    if (obj.is_object() && obj.contains(key) && obj[key].is_string())
        return obj[key].get<std::string>();
    return {};
}

// Zero stands for missing or not an integer: a category sent as the string "1" gives 0, not 1.
int IntMember(const json& obj, const char* key)
{
    if (obj.is_object() && obj.contains(key) && obj[key].is_number_integer())
        return obj[key].get<int>();
    return 0;
}

} // namespace

SupportService::SupportService(app::ServerApp& app) : app_(app)
{
}

// Stops at the first failure: the captions are not tried when the questions fail to load.
bool SupportService::Load(std::string& error)
{
    if (!faq_.Load(app_.ContentDir(), error))
        return false;
    const auto captions = std::filesystem::path(app_.ContentDir()) / "memories.json";
    return captions_.Load(captions.string(), error);
}

Reply SupportService::Refused(const RequestInfo& req, int status, const char* key) const
{
    Reply r;
    r.status = status;
    r.errors.push_back(app_.Messages().Get(key, req.language));
    return r;
}

bool SupportService::ValidEmail(const std::string& email)
{
    // The client's own check, so an address it accepts is never refused here.
    static const std::regex pattern(
        R"(^([a-zA-Z0-9_\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([a-zA-Z0-9\-]+\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$)");
    // The length is tested first, so the pattern never runs on a longer text. In the domain
    // "mail.example.com" the repeated group takes "mail." and "example.", and "com" fits the
    // ending of two to four letters.
    return email.size() <= MAX_EMAIL_BYTES && std::regex_match(email, pattern);
}

Reply SupportService::Faq(const RequestInfo& req) const
{
    Reply r;
    r.payload = json {{"items", faq_.Items(req.language)}};
    return r;
}

Reply SupportService::Contact(const RequestInfo& req, const json& body)
{
    Reply r;
    auto [s, player] = SessionGuard::Read(app_, req, r);
    if (!player)
        return r;
    const bool contact = IntMember(body, "contact_category_id") == 1;
    const bool report = IntMember(body, "report_category_id") == 1;
    ContactMessage m;
    m.avatarId = player->avatar.id;
    m.kind = contact ? "contact" : "report";
    m.email = StringMember(body, "email");
    m.message = StringMember(body, "message");
    m.clientVersion = StringMember(body, "clientVersion");
    m.platform = StringMember(body, "platform");
    m.device = StringMember(body, "device");
    m.os = StringMember(body, "osVerion");
    m.language = req.language;
    // Keeps the avatar that the session check put in r, so a refusal carries it as a success does.
    auto refuse = [&](int status, const char* key) {
        Reply e = Refused(req, status, key);
        e.avatar = r.avatar;
        return e;
    };
    // Equal means that both categories or neither were asked for; exactly one has to be 1.
    if (contact == report)
        return refuse(400, "CONTACT_INVALID");
    if (!ValidEmail(m.email))
        return refuse(400, "CONTACT_EMAIL_INVALID");
    // Catches blank text as well as empty text: both lack a character outside the set.
    if (m.message.find_first_not_of(" \t\r\n") == std::string::npos)
        return refuse(400, "CONTACT_MESSAGE_EMPTY");
    if (m.message.size() > MAX_MESSAGE_BYTES)
        return refuse(413, "CONTACT_MESSAGE_TOO_LONG");
    // Client details are cut, not refused: a device name of 250 bytes is stored as its first 200.
    for (auto* field : {&m.clientVersion, &m.platform, &m.device, &m.os})
        if (field->size() > MAX_FIELD_BYTES)
            field->resize(MAX_FIELD_BYTES);
    const auto now = app_.Clock().Now();
    s.Begin();
    // The count and the insert share one transaction, so they belong to the same decision. The
    // test is "at least": if the limit were 5, five messages inside the window would refuse the
    // sixth.
    if (ContactStore::CountSince(s, m.avatarId, now - ContactStore::RATE_WINDOW_SECONDS) >= ContactStore::RATE_LIMIT) {
        s.Rollback();
        return refuse(429, "CONTACT_RATE_LIMITED");
    }
    ContactStore::Add(s, m, now);
    if (!s.Commit())
        return refuse(500, "SERVER_ERROR");
    r.payload = json {{"message", app_.Messages().Get(contact ? "CONTACT_SENT" : "REPORT_SENT", req.language)}};
    return r;
}

Reply SupportService::Pictures(const RequestInfo& req)
{
    Reply r;
    auto [s, player] = SessionGuard::Read(app_, req, r);
    if (!player)
        return r;
    const auto unlockedList = ProgressStore::Pictures(s, player->avatar.id);
    const std::set<std::string> unlocked(unlockedList.begin(), unlockedList.end());
    const auto& story = app_.Story();
    // Story order: the chapter where each picture first shows, then any picture never shown.
    std::vector<std::string> order;
    std::set<std::string> seen;
    // insert().second is true only the first time an id is seen: steps showing a, b, a give a, b.
    // An image with no entry in story.pictures is skipped, which keeps the at() below from
    // throwing.
    for (const auto& chapter : story.chapters)
        for (const auto& step : chapter.steps)
            if (!step.image.empty() && story.pictures.count(step.image) && seen.insert(step.image).second)
                order.push_back(step.image);
    for (const auto& [id, file] : story.pictures)
        if (seen.insert(id).second)
            order.push_back(id);
    story::RenderContext ctx;
    ctx.language = req.language;
    ctx.baseUrl = req.baseUrl;
    json items = json::array();
    int n = 0;
    // A picture's number is its place in the order, locked or not, so unlocking one does not
    // renumber the others.
    for (const auto& id : order) {
        const bool open = unlocked.count(id) != 0;
        // A locked picture's address is not handed out: the client never needs it.
        items.push_back({{"id", ++n}, {"name", captions_.Get(id, req.language)},
            {"media", open ? app_.Renderer().AssetUrl(story.pictures.at(id), ctx) : std::string()}, {"unlocked", open}});
    }
    r.payload = json {{"items", items}};
    return r;
}

Reply SupportService::ClearCache(const RequestInfo& req)
{
    // Texts are rendered in the asked language at every request, so nothing per language is
    // kept for the avatar: the call only checks the session.
    Reply r;
    // The returned session and player are not needed: a refusal is already in r.
    SessionGuard::Read(app_, req, r);
    return r;
}

} // namespace quillora::server::game
