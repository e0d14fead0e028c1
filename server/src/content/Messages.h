#pragma once

#include <map>
#include <string>

#include "util/LocalText.h"

namespace quillora::server::content {

// Texts the server itself shows the player (errors, notices), per language,
// read from messages.json of the content folder.
class Messages {
public:
    bool Load(const std::string& path, std::string& error);
    // The key itself when the message is unknown, so a missing text is visible but harmless.
    std::string Get(const std::string& key, const std::string& language) const;

private:
    std::map<std::string, util::LocalText> texts_;
};

} // namespace quillora::server::content
