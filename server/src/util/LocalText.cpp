/*
 * Picks a text by language with two fallbacks; the static empty string lets a table without texts
 * still return a valid reference.
 */
#include "util/LocalText.h"

namespace quillora::server::util {

const std::string& LocalText::Get(const std::string& language) const
{
    static const std::string empty;
    if (auto it = texts_.find(language); it != texts_.end())
        return it->second;
    if (auto it = texts_.find(FALLBACK_LANGUAGE); it != texts_.end())
        return it->second;
    return texts_.empty() ? empty : texts_.begin()->second;
}

} // namespace quillora::server::util
