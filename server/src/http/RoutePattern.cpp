/*
 * Reduces a request path to a pattern with few distinct values. Of splits the path at its slashes
 * and replaces each part by a placeholder or keeps it as a fixed word, judging by its form and by
 * the part before it. It does not consult the route table, so a path that no route serves gets a
 * pattern too.
 */
#include "http/RoutePattern.h"

#include <vector>

namespace quillora::server::http {

namespace {

bool IsLanguage(const std::string& s)
{
    auto letters = [&](size_t from) {
        return std::isalpha(static_cast<unsigned char>(s[from])) && std::isalpha(static_cast<unsigned char>(s[from + 1]));
    };
    // The length is tested first so that the indexed characters exist: "fr" checks 0 and 1,
    // "fr-FR" also checks 3 and 4.
    return (s.size() == 2 && letters(0)) || (s.size() == 5 && letters(0) && s[2] == '-' && letters(3));
}

bool IsNumber(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A fixed word of a route: short, lower-case letters, digits, dots, underscores.
bool IsWord(const std::string& s)
{
    if (s.empty() || s.size() > 32)
        return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-'))
            return false;
    return true;
}

} // namespace

std::string RoutePattern::Of(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 1;
    // With <= a trailing slash yields an empty last part, so "/fr/" becomes "/{language}/{value}".
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (path.empty() || path[0] != '/' || parts.empty())
        return "(other)";
    if (parts[0] == "assets")
        return "/assets/{path}";
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        std::string name;
        // The order matters: digits alone would also pass IsWord, and a domain such as "quillora"
        // would be kept as a word.
        if ((i == 0 || (i > 0 && parts[i - 1] == "localizations")) && IsLanguage(p))
            name = "{language}";
        else if (i > 0 && parts[i - 1] == "game")
            name = "{domain}";
        else if (IsNumber(p))
            name = "{id}";
        else if (IsWord(p))
            name = p;
        else
            name = "{value}";
        out += "/" + name;
    }
    return out;
}

} // namespace quillora::server::http
