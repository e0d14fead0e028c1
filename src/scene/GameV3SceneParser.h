#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "scene/ChapterDataResponse.h"
#include "scene/GamePlayScreenState.h"

namespace Quillora::GamePlay {

// Turns one step document into a GamePlayScreenState. The chapter session keeps one parser
// for the whole run; its scratch array makes it unfit for use from two threads at once.
class GameV3SceneParser {
public:
    // Builds a new state from `response` (the document itself is left untouched). Missing
    // parts leave their fields at the Reset values; the parser reports no errors.
    void Parse(const ChapterDataResponse::RootObject& response, GamePlayScreenState& state);

    // Compacts the text items of one element in place: a1, a2, ... hold the non-empty items
    // in the order a0 ... a10, without gaps and stripped of span/div markup; a0 is emptied.
    void SortAndCleanTextsArray(ChapterDataResponse::Texts& texts);

    // Every text of a0 ... a10 joined without separator, emoji removed.
    static std::string ReadBuildTextFromElement(const ChapterDataResponse::Element& element);

    // Drops every UTF-16 unit pair that starts with a surrogate; the last unit is never looked
    // at. The text is UTF-8; it is walked as UTF-16 units.
    static std::string RemoveDamnedEmojis(std::string_view utf8);
    static std::u16string RemoveDamnedEmojis(std::u16string s);

private:
    void ParseWeather(const ChapterDataResponse::Payload& payload, GamePlayScreenState& state);
    void ParseEndOfChapter(const ChapterDataResponse::Payload& payload, GamePlayScreenState& state);
    void ParseBackground(const ChapterDataResponse::Payload& payload, GamePlayScreenState& state);
    void ParseCharacters(ChapterDataResponse::Plan& plan, GamePlayScreenState& state);
    void ParseExtraEvents(const ChapterDataResponse::Plan& plan, GamePlayScreenState& state);
    void ParseModes(const ChapterDataResponse::Plan& plan, GamePlayScreenState& state);
    void ParseFilters(const ChapterDataResponse::Plan& plan, GamePlayScreenState& state);
    void ParseSceneElements(const ChapterDataResponse::Plan& plan, GamePlayScreenState& state);

    static constexpr int TEXT_SLOTS = 11;
    std::array<std::optional<ChapterDataResponse::TextItem>, TEXT_SLOTS> ti;
};

}  // namespace Quillora::GamePlay
