#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace quillora::server::util {

// `object` serialised as nlohmann::json::dump would write it with one more
// member, `key`, whose value is JSON text made before (a cached document):
// the members stay in the library's order, so the bytes are the same as if
// the value had been parsed and put in the object.
std::string DumpWithMember(const nlohmann::json& object, const std::string& key, const std::string& valueText);

// The one serialisation of answers: compact, UTF-8 kept, broken UTF-8 replaced.
inline std::string Dump(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace quillora::server::util
