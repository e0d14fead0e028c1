#include <gtest/gtest.h>

#include "shell/CommandLine.h"

using Quillora::CommandLine;

TEST(CommandLine, ParsesSwitchesAndRejectsBadOnes) {
    std::string err;
    auto c = CommandLine::Parse({"--headless", "--virtual-time", "--control", "stdio", "--size", "1080x1920",
                                 "--server", "http://127.0.0.1:9000", "--lang", "fr-FR", "--data-dir", "/tmp/q"},
                                err);
    ASSERT_TRUE(c) << err;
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
        err.clear();
        EXPECT_FALSE(CommandLine::Parse(b.args, err));
        EXPECT_NE(err.find(b.message), std::string::npos) << err;
    }
}

TEST(CommandLine, ScreenshotImpliesHeadless) {
    std::string err;
    auto c = CommandLine::Parse({"--screenshot", "out.png"}, err);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->headless);
}
