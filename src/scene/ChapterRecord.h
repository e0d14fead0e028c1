#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Quillora::Api {

// A chapter as the server describes it in every list and in a step's "next" member; the
// endpoint models add what only they carry.
struct ChapterPrices {
    int restart = 0;
    int default_ = 0;  // JSON member "default"
};

struct ChapterLock {
    bool price = false;
    bool parent = false;  // locked behind an earlier chapter
};

struct ChapterRecord {
    int id = 0;
    nlohmann::json chapter_group_id;
    std::string title;
    std::string slug;
    std::string description;
    std::string media;
    nlohmann::json data;
    int ordering = 0;
    int state = 0;
    nlohmann::json free_until_at, opened_at, closed_at;
    std::string created_at, updated_at;
    ChapterPrices prices;
    bool can_continue = false;
    bool can_restart = false;
    bool completed = false;
    bool failed = false, show_history = false, show_options = false;
    ChapterLock locked;
};

void FromJson(const nlohmann::json& j, ChapterPrices& out);
void FromJson(const nlohmann::json& j, ChapterLock& out);
// The members every chapter record shares; absent ones keep what `out` holds.
void ReadChapterRecord(const nlohmann::json& j, ChapterRecord& out);

}  // namespace Quillora::Api
