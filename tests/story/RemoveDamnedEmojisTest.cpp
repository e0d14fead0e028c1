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
        {u"ab \U0001F600", u"ab "},                // two letters, a blank and one emoji
        {u"\U0001F600", u""},
        {u"x\U0001F600y\U0001F44D\U0001F44Dz", u"xyz"},
        {u"caf\u00E9 \u2764", u"caf\u00E9 \u2764"},  // the basic plane stays
        {std::u16string(u"ab") + char16_t(0xD83D), std::u16string(u"ab") + char16_t(0xD83D)},  // last unit never examined
        {std::u16string(1, char16_t(0xD83D)), std::u16string(1, char16_t(0xD83D))},
        {std::u16string(u"a") + char16_t(0xDC00) + u"bc", u"ac"},  // a stray low half takes the next unit with it
        {u"wave 🌊 goodbye", u"wave goodbye"},             // no doubled blank where the emoji stood
        {u"I ❤️ 👨‍👩 you", u"I ❤️ you"},  // a joined pair goes whole
        {u"🌊 🔥 end", u" end"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameV3SceneParser::RemoveDamnedEmojis(c.in), c.out);
}

TEST(RemoveDamnedEmojis, Utf8TextsLoseOnlyCharactersOutsideTheBasicPlane) {
    EXPECT_EQ(GameV3SceneParser::RemoveDamnedEmojis(std::string("ok \xF0\x9F\x98\x80")), "ok ");
    EXPECT_EQ(GameV3SceneParser::RemoveDamnedEmojis(std::string("\xC3\xA9t\xC3\xA9 \xE2\x9D\xA4")), "\xC3\xA9t\xC3\xA9 \xE2\x9D\xA4");
    EXPECT_EQ(GameV3SceneParser::RemoveDamnedEmojis(std::string("")), "");
    // Broken UTF-8 reads as replacement characters rather than failing.
    EXPECT_EQ(GameV3SceneParser::RemoveDamnedEmojis(std::string("a\xFF")), "a\xEF\xBF\xBD");
}
