#pragma once

#include <string>

namespace quillora::server::security {

// Bearer tokens are 256 random bits sent as hex; only their BLAKE2b digest
// is stored, so a copy of the database does not let anyone sign in.
class Tokens {
public:
    static std::string NewToken();
    static std::string Digest(const std::string& token);
};

} // namespace quillora::server::security
