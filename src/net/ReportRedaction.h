#pragma once

#include <string>
#include <string_view>

namespace Quillora::Api {

// Error reports leave the device with the request's body and the server's answer; bodies of
// sign-in, sign-up and account calls carry passwords and tokens, and sign-in answers carry
// the bearer token. Those members are blanked before a report is written.
class ReportRedaction {
public:
    static constexpr const char* REDACTED = "[REDACTED]";

    // A member name that holds a secret: any name containing "password" or "secret", or
    // ending in "token" ("token", "accessToken", "auth_token"), in any letter case.
    static bool IsSecretName(std::string_view name);
    // The JSON text with every secret member's value (at any depth) replaced; text that is
    // not JSON, or that holds no secret, comes back unchanged.
    static std::string Redact(const std::string& text);
};

}  // namespace Quillora::Api
