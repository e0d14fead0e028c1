/*
 * Reads the chapter description that several server answers have in common. The prices and lock
 * flags have their own overloads, and ReadChapterRecord brings them together with the plain
 * members.
 */
#include "scene/ChapterRecord.h"

#include "net/JsonRead.h"

namespace Quillora::Api {

using namespace JsonRead;

void FromJson(const nlohmann::json& j, ChapterPrices& out) {
    out.restart = Int(j, "restart");
    // The trailing underscore is needed because default is a C++ keyword; the JSON key has none.
    out.default_ = Int(j, "default");
}

void FromJson(const nlohmann::json& j, ChapterLock& out) {
    // The current flag serves as the fallback: a price already true stays true when the key is
    // absent.
    out.price = Bool(j, "price", out.price);
    out.parent = Bool(j, "parent", out.parent);
}

// Takes the base type, so an extended model such as NextChapter can pass itself and then read its
// own members.
void ReadChapterRecord(const nlohmann::json& j, ChapterRecord& out) {
    out.id = Int(j, "id", out.id);
    out.chapter_group_id = Any(j, "chapter_group_id");
    out.title = String(j, "title");
    out.slug = String(j, "slug");
    out.description = String(j, "description");
    out.media = String(j, "media");
    out.data = Any(j, "data");
    out.ordering = Int(j, "ordering");
    out.state = Int(j, "state");
    out.free_until_at = Any(j, "free_until_at");
    out.opened_at = Any(j, "opened_at");
    out.closed_at = Any(j, "closed_at");
    out.created_at = String(j, "created_at");
    out.updated_at = String(j, "updated_at");
    ObjectInto(j, "prices", out.prices);
    out.can_continue = Bool(j, "can_continue");
    out.can_restart = Bool(j, "can_restart");
    out.completed = Bool(j, "completed");
    out.failed = Bool(j, "failed");
    out.show_history = Bool(j, "show_history");
    out.show_options = Bool(j, "show_options");
    ObjectInto(j, "locked", out.locked);
}

}  // namespace Quillora::Api
