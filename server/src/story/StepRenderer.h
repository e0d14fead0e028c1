#pragma once

#include <algorithm>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "content/AssetLibrary.h"
#include "story/StoryModel.h"

namespace quillora::server::story {

// What a step document needs besides the story: who reads it, in which
// language, and where the pictures are fetched from.
struct RenderContext {
    std::string language = "en-US";
    std::string baseUrl; // "http://127.0.0.1:8080"
    std::string playerName; // shown on the avatar's bubbles and for {me}
    const std::map<std::string, std::string>* variables = nullptr; // the player's: typed answers, numbers, flags
    std::int64_t now = 0;
};

// Turns a compiled step into the step document of the chapter answer: the
// chapter, the plan with its elements, the place and the chapter events.
class StepRenderer {
public:
    StepRenderer(const Story& story, const content::AssetLibrary& assets) : story_(story), assets_(assets) { }

    // `nextChapter` is the record of the following chapter (only used on the end step).
    nlohmann::json Payload(const Chapter& chapter, const Step& step, const RenderContext& ctx, const nlohmann::json& nextChapter,
        const std::string& completedAt) const;
    // The same document serialised. Steps whose document holds nothing of the
    // player's but their name (no variables, not the end) are made once per
    // language, address and name and kept; only the time is written anew.
    std::string PayloadText(const Chapter& chapter, const Step& step, const RenderContext& ctx, const nlohmann::json& nextChapter,
        const std::string& completedAt) const;

    // The text of a step as the player sees it, variables filled in.
    std::string Text(const LocalText& text, const RenderContext& ctx) const;
    std::string AssetUrl(const std::string& path, const RenderContext& ctx) const;
    std::string AssetToken(const std::string& path) const;
    std::string PlayerName(const RenderContext& ctx) const;

private:
    nlohmann::json CharacterElement(const Character& c, const std::string& face, const RenderContext& ctx) const;

    const Story& story_;
    const content::AssetLibrary& assets_;
    // Serialised documents up to their time stamp's value, by step, language, address and name.
    static constexpr size_t MAX_CACHED_DOCUMENTS = 4096; // a few kilobytes each
    mutable std::shared_mutex cacheMutex_;
    mutable std::unordered_map<std::string, std::string> cache_;
};

} // namespace quillora::server::story
