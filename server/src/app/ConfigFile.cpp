/*
 * Reads a TOML file and hands each top-level key to Settings::Set as text, the form in which
 * command-line values arrive too. It stops at the first problem and reports it with path and line.
 */
#include "app/ConfigFile.h"

#include <toml++/toml.h>

namespace quillora::server::app {

bool ConfigFile::Load(const std::string& path, Settings& settings, std::string& error)
{
    toml::table table;
    try {
        table = toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        error = path + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
        return false;
    }
    // The table is sorted by key, so with several mistakes the one reported need not be the first
    // in the file.
    for (const auto& [key, node] : table) {
        const std::string name(key.str());
        const std::string where = path + ":" + std::to_string(node.source().begin.line) + ": ";
        std::string value;
        // value_exact does not convert, so 8080 is taken only as an integer and true only as a
        // bool. Floats, dates and nested tables match nothing and are refused.
        if (auto s = node.value_exact<std::string>())
            value = *s;
        else if (auto i = node.value_exact<std::int64_t>())
            value = std::to_string(*i);
        else if (auto b = node.value_exact<bool>())
            value = *b ? "true" : "false";
        else if (const toml::array* list = node.as_array()) {
            // Joins the strings with commas, so ["A", "B"] becomes "A,B".
            for (const auto& item : *list) {
                auto s = item.value_exact<std::string>();
                if (!s) {
                    error = where + name + " holds only strings";
                    return false;
                }
                value += (value.empty() ? "" : ",") + *s;
            }
        } else {
            error = where + name + " has a value of an unexpected kind";
            return false;
        }
        if (!settings.Set(name, value, error)) {
            error = where + error;
            return false;
        }
    }
    return true;
}

} // namespace quillora::server::app
