/*
 * Checks that the command line parser fills in its settings and refuses malformed switches. Parse
 * returns either the settings or an error text, so tests check the result before reading it.
 */
#include <gtest/gtest.h>

#include "shell/CommandLine.h"

using Quillora::CommandLine;

TEST(CommandLine, ParsesSwitchesAndRejectsBadOnes) {
    // One call mixes bare switches with switches that take the next argument. The size splits at
    // the "x" into width 1080 and height 1920.
    auto c = CommandLine::Parse({"--headless", "--virtual-time", "--control", "stdio", "--size", "1080x1920",
                                 "--server", "http://127.0.0.1:9000", "--lang", "fr-FR", "--data-dir", "/tmp/q"});
    ASSERT_TRUE(c) << c.error();
    EXPECT_TRUE(c->headless);
    EXPECT_TRUE(c->virtualTime);
    EXPECT_EQ(c->control, "stdio");
    EXPECT_EQ(c->width, 1080);
    EXPECT_EQ(c->height, 1920);
    EXPECT_EQ(c->server, "http://127.0.0.1:9000");
    EXPECT_EQ(c->lang, "fr-FR");
    EXPECT_EQ(c->dataDir, "/tmp/q");

    struct Bad {
        std::vector<std::string> args;
        const char* message;
    };
    // "10x10" is well formed but still refused, so the numbers themselves are checked too.
    // "720x1280junk" shows that trailing characters aren't ignored, and "--server" that a missing
    // last argument is reported.
    const Bad bad[] = {
        {{"--size", "720"}, "--size needs"},
        {{"--size", "10x10"}, "--size needs"},
        {{"--size", "720x1280junk"}, "--size needs"},
        {{"--control", "tcp"}, "only \"stdio\""},
        {{"--server"}, "--server needs a value"},
        {{"--fly"}, "unknown switch: --fly"},
        {{"--after", "-1"}, "--after"},
    };
    for (const Bad& b : bad) {
        auto parsed = CommandLine::Parse(b.args);
        EXPECT_FALSE(parsed);
        // Only a part of the message has to match, so the text around it may change.
        EXPECT_NE(parsed.error().find(b.message), std::string::npos) << parsed.error();
    }
}

TEST(CommandLine, ScreenshotImpliesHeadless) {
    auto c = CommandLine::Parse({"--screenshot", "out.png"});
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->headless);
}
