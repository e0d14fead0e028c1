// A writer's play-through from any chapter and label (`--from CHAPTER:LABEL`) against the
// reference server started with --dev, and the story's state carried across chapters: being
// kind to Mara in chapter 1 changes what Ines says in chapter 3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2ESupport.h"
#include "shell/CommandLine.h"

namespace fs = std::filesystem;

namespace {

struct PlayOutput {
    std::vector<std::string> lines;
    int exitCode = -1;
    bool Has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string Text() const {
        std::string out;
        for (auto& l : lines) out += l + "\n";
        return out;
    }
};

PlayOutput PlayFrom(const std::string& base, const fs::path& data, const fs::path& shots, const std::string& from) {
    PlayOutput run;
    ChildProcess client;
    if (!client.Start({QUILLORA_BIN, "--headless", "--virtual-time", "--play-through", shots.string(), "--from", from,
                       "--server", base, "--data-dir", data.string()}))
        return run;
    while (auto l = client.ReadLine(120)) run.lines.push_back(*l);
    run.exitCode = client.Stop();  // already gone: its exit status
    return run;
}

}  // namespace

TEST(PlayFromE2E, TheSwitchNeedsAChapterAndAPlayThrough) {
    using Quillora::CommandLine;
    auto c = CommandLine::Parse({"--play-through", "out", "--from", "3:wait"});
    ASSERT_TRUE(c) << c.error();
    ASSERT_TRUE(c->from);
    EXPECT_EQ(c->from->chapter, 3);
    EXPECT_EQ(c->from->label, "wait");
    c = CommandLine::Parse({"--play-through", "out", "--from", "12:"});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->from->chapter, 12);
    EXPECT_EQ(c->from->label, "");
    c = CommandLine::Parse({"--config", "dressUpAvatarEnabled=true"});
    ASSERT_TRUE(c);
    ASSERT_EQ(c->configOverrides.size(), 1u);
    EXPECT_EQ(c->configOverrides[0].second, "true");
    const std::vector<std::vector<std::string>> bad = {{"--play-through", "out", "--from", "3"},
                                                       {"--play-through", "out", "--from", "x:wait"},
                                                       {"--play-through", "out", "--from", "0:"},
                                                       {"--play-through", "out", "--from", ":wait"},
                                                       {"--from", "3:wait"},
                                                       {"--config", "=true"},
                                                       {"--config", "novalue"}};
    for (const auto& args : bad) EXPECT_FALSE(CommandLine::Parse(args)) << args[args.size() - 1];
}

TEST(PlayFromE2E, PlaysChapter3FromALabelAndSaysWhyItCannot) {
    fs::path dir = e2e::TempDir("from");
    ChildProcess server;
    std::string base = e2e::StartServer(server, dir, {"--dev"});
    if (base.empty()) GTEST_SKIP() << "no reference server";

    // A new player, straight into chapter 3 at the café's "wait" answer: nothing before it is played.
    PlayOutput run = PlayFrom(base, dir / "client", dir / "shots", "3:wait");
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    EXPECT_TRUE(run.Has("Starting chapter 3 at 'wait'")) << run.Text();
    EXPECT_TRUE(run.Has("...Fine. You're patient. I like that.")) << run.Text();
    EXPECT_FALSE(run.Has("Ines talks too much")) << run.Text();
    EXPECT_TRUE(run.Has("End of Chapter 3")) << run.Text();
    EXPECT_TRUE(run.Has("play-through finished: 1 chapters completed")) << run.Text();

    // A misspelt label: the server's own words, and a failing exit.
    run = PlayFrom(base, dir / "client", dir / "shots2", "3:wiat");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.Has("chapter 3 has no label 'wiat' (did you mean 'wait'?)")) << run.Text();
    server.Stop();

    // A server without --dev has no such route.
    ChildProcess plain;
    fs::create_directories(dir / "plain");
    base = e2e::StartServer(plain, dir / "plain");
    ASSERT_FALSE(base.empty());
    run = PlayFrom(base, dir / "client2", dir / "shots3", "3:");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.Has("run quillora-server with --dev")) << run.Text();
    fs::remove_all(dir);
}

TEST(PlayFromE2E, BeingKindToMaraInChapter1ChangesWhatInesSaysInChapter3) {
    fs::path dir = e2e::TempDir("state");
    ChildProcess server;
    std::string base = e2e::StartServer(server, dir, {"--dev"});
    if (base.empty()) GTEST_SKIP() << "no reference server";
    const std::string kindLine = "Mara told me about you. She says you're kind";
    const std::string otherLine = "Mara says you ask a lot of questions.";

    // The kind player plays chapter 1 from its start and takes its first answer.
    PlayOutput kind = PlayFrom(base, dir / "kind", dir / "kind-shots", "1:");
    ASSERT_EQ(kind.exitCode, 0) << kind.Text();
    EXPECT_TRUE(kind.Has("> chooses: Tell her you will help find him.")) << kind.Text();
    // The careful player's chapter 1 goes the other way at that choice.
    PlayOutput careful = PlayFrom(base, dir / "careful", dir / "careful-shots", "1:careful");
    ASSERT_EQ(careful.exitCode, 0) << careful.Text();
    EXPECT_TRUE(careful.Has("Sensible. The path is slippery, follow me.")) << careful.Text();

    // Both jump to chapter 3 (the same launch folders: the stored sign-ins go straight home).
    kind = PlayFrom(base, dir / "kind", dir / "kind-shots3", "3:");
    careful = PlayFrom(base, dir / "careful", dir / "careful-shots3", "3:");
    ASSERT_EQ(kind.exitCode, 0) << kind.Text();
    ASSERT_EQ(careful.exitCode, 0) << careful.Text();
    EXPECT_TRUE(kind.Has(kindLine)) << kind.Text();
    EXPECT_FALSE(kind.Has(otherLine)) << kind.Text();
    EXPECT_TRUE(careful.Has(otherLine)) << careful.Text();
    EXPECT_FALSE(careful.Has(kindLine)) << careful.Text();
    fs::remove_all(dir);
}
