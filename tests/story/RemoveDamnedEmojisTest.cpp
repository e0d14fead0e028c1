#include <gtest/gtest.h>

#include <string>

#include "scene/GameV3SceneParser.h"

using Quillora::GamePlay::GameV3SceneParser;

TEST(RemoveDamnedEmojis, WorksOnUtf16Units) {
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"", u""},
        {u"a", u"a"},
        {u"ab \U0001F600", u"ab "},  // two letters, a blank and one emoji
        {u"\U0001F600", u""},
        {u"x\U0001F600y\U0001F44D\U0001F44Dz", u"xyz"},
        {u"caf\u00E9 \u2764", u"caf\u00E9 \u2764"},  // the basic plane stays
        {std::u16string(u"ab") + char16_t(0xD83D),
         std::u16string(u"ab") + char16_t(0xD83D)},  // last unit never examined
        {std::u16string(1, char16_t(0xD83D)), std::u16string(1, char16_t(0xD83D))},
        {std::u16string(u"a") + char16_t(0xDC00) + u"bc", u"ac"},  // a stray low half takes the next unit with it
        {u"wave 🌊 goodbye", u"wave goodbye"},                      // no doubled blank where the emoji stood
        {u"I ❤️ 👨‍👩 you", u"I ❤️ you"},            // a joined pair goes whole
        {u"🌊 🔥 end", u" end"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameV3SceneParser::RemoveDamnedEmojis(c.in), c.out);
}

TEST(RemoveDamnedEmojis, LeaveNoDoubledBlankWhereTheyStood) {
    EXPECT_EQ(GameV3SceneParser::RemoveDamnedEmojis(std::string("wave \xF0\x9F\x8C\x8A goodbye")), "wave goodbye");
    // A joined pair goes whole, with its joiner; a symbol of the basic plane stays with its selector.
    EXPECT_EQ(GameV3SceneParser::RemoveDamnedEmojis(
                  std::string("I \xE2\x9D\xA4\xEF\xB8\x8F \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9 you")),
              "I \xE2\x9D\xA4\xEF\xB8\x8F you");
    EXPECT_EQ(GameV3SceneParser::RemoveDamnedEmojis(std::string("\xF0\x9F\x8C\x8A \xF0\x9F\x94\xA5 end")), " end");
}

TEST(RemoveDamnedEmojis, Utf8TextsLoseOnlyCharactersOutsideTheBasicPlane) {
    EXPECT_EQ(GameV3SceneParser::RemoveDamnedEmojis(std::string("ok \xF0\x9F\x98\x80")), "ok ");
    EXPECT_EQ(GameV3SceneParser::RemoveDamnedEmojis(std::string("\xC3\xA9t\xC3\xA9 \xE2\x9D\xA4")),
              "\xC3\xA9t\xC3\xA9 \xE2\x9D\xA4");
    EXPECT_EQ(GameV3SceneParser::RemoveDamnedEmojis(std::string("")), "");
    // Broken UTF-8 reads as replacement characters rather than failing.
    EXPECT_EQ(GameV3SceneParser::RemoveDamnedEmojis(std::string("a\xFF")), "a\xEF\xBF\xBD");
}
