/*
 * Parses JSON text, walks the tree replacing the values of secret-named members in place, and
 * serialises it again only when the walk reports a change.
 */
#include "net/ReportRedaction.h"

#include "platform/core/Strings.h"

#include <cctype>

#include <nlohmann/json.hpp>

namespace Quillora::Api {

namespace {

// True when anything was replaced.
bool RedactIn(nlohmann::json& j) {
    bool changed = false;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (ReportRedaction::IsSecretName(it.key()) && !it.value().is_null()) {
                it.value() = ReportRedaction::REDACTED;
                changed = true;
            } else {
                // The recursive call stands before ||, so it runs even when changed is already
                // true; swapped, later secrets would be left in the tree.
                changed = RedactIn(it.value()) || changed;
            }
        }
    } else if (j.is_array()) {
        for (auto& e : j) changed = RedactIn(e) || changed;
    }
    return changed;
}

}  // namespace

bool ReportRedaction::IsSecretName(std::string_view name) {
    const std::string n = Platform::Strings::ToLower(name);
    return n.find("password") != std::string::npos || n.find("secret") != std::string::npos || n.ends_with("token");
}

std::string ReportRedaction::Redact(const std::string& text) {
    if (text.empty()) return text;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !RedactIn(j)) return text;
    // The replace handler makes dump substitute invalid UTF-8 instead of throwing.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Quillora::Api
