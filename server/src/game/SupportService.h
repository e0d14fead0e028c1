#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/ServerApp.h"
#include "content/Messages.h"
#include "game/FaqLibrary.h"
#include "game/Reply.h"

namespace quillora::server::game {

// The support screens' calls: questions and answers, contact requests and reports, the
// memories gallery, and the two account calls of the settings panel (the user name, and the
// cache emptied before a change of language).
class SupportService {
public:
    static constexpr size_t MAX_EMAIL_BYTES = 254;
    static constexpr size_t MAX_MESSAGE_BYTES = 4000;
    static constexpr size_t MAX_FIELD_BYTES = 200; // version, platform, device, system

    explicit SupportService(app::ServerApp& app);
    // False when the content files of the support screens are broken.
    bool Load(std::string& error);

    Reply Faq(const RequestInfo& req) const;
    Reply Contact(const RequestInfo& req, const nlohmann::json& body);
    Reply Pictures(const RequestInfo& req);
    Reply ClearCache(const RequestInfo& req);

    static bool ValidEmail(const std::string& email);

private:
    Reply Refused(const RequestInfo& req, int status, const char* key) const;

    app::ServerApp& app_;
    FaqLibrary faq_;
    content::Messages captions_; // picture id -> caption per language
};

} // namespace quillora::server::game
