/*
 * Writes a JSON object with one extra member whose value is already serialised, merging it in at
 * its sorted place without parsing it.
 */
#include "util/JsonText.h"

namespace quillora::server::util {

std::string DumpWithMember(const nlohmann::json& object, const std::string& key, const std::string& valueText)
{
    std::string out = "{";
    bool placed = false;
    auto member = [&out](const std::string& name, const std::string& text) {
        if (out.size() > 1)
            out += ',';
        out += Dump(nlohmann::json(name));
        out += ':';
        out += text;
    };
    // Objects keep their members sorted by name (std::map).
    for (const auto& [name, value] : object.items()) {
        if (!placed && key < name) {
            member(key, valueText);
            placed = true;
        }
        // The given value replaces a member of the same name: it is written before the next larger
        // name, or after the loop.
        if (name == key)
            continue;
        member(name, Dump(value));
    }
    if (!placed)
        member(key, valueText);
    out += '}';
    return out;
}

} // namespace quillora::server::util
