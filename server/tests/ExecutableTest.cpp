/*
 * Runs the built server as a child process and checks what the command line shows of it: output,
 * exit codes and the reaction to SIGTERM. Launch starts the child with its output on pipes, the
 * test reads from a pipe, and Wait collects the exit code and closes both. Reading comes before
 * waiting, because a child that fills a pipe nobody empties would block and not exit. Story files
 * are damaged only in a temporary copy.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Holds the parent's ends of the pipes. Wait closes them without resetting the fields, so it may
// be called only once for each Child.
struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
    int errFd = -1;
};

// Starts the real executable with stdout and stderr on pipes.
Child Launch(const std::vector<std::string>& args)
{
    int out[2], err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        std::vector<char*> argv;
        std::string bin = QUILLORA_SERVER_BINARY;
        argv.push_back(bin.data());
        // execv takes pointers to mutable characters, so the arguments are copied into strings
        // that stay alive until the call. The list has to end with a null pointer.
        std::vector<std::string> copy = args;
        for (auto& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers
        // inherited from the test process, which would otherwise run or be written a second time.
        _exit(127);
    }
    // The parent has to give up its copies of the write ends, or ReadAll would not see the end of
    // the stream after the child exits.
    close(out[1]);
    close(err[1]);
    c.out = fdopen(out[0], "r");
    c.errFd = err[0];
    return c;
}

int Wait(Child& c)
{
    int status = 0;
    waitpid(c.pid, &status, 0);
    if (c.out)
        fclose(c.out);
    if (c.errFd >= 0)
        close(c.errFd);
    // A child ended by a signal gives -1, so a crash cannot pass for a normal exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(int fd)
{
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        s.append(buf, static_cast<size_t>(n));
    return s;
}

fs::path TempDir()
{
    std::random_device rd;
    auto p = fs::temp_directory_path() / ("quillora-exe-test-" + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

TEST(ExecutableTest, PrintsOneListeningLineServesAndStopsOnSigterm)
{
    auto dir = TempDir();
    Child c = Launch({"--db", (dir / "db.sqlite").string(), "--port", "0"});
    char line[256] = {0};
    // Blocks until the child prints its line, so no polling is needed. Port 0 lets the system
    // choose a free port, and this line is how the test learns which.
    ASSERT_NE(fgets(line, sizeof line, c.out), nullptr);
    std::string text(line);
    const std::string prefix = "listening on http://127.0.0.1:";
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    int port = std::stoi(text.substr(prefix.size()));
    httplib::Client client("127.0.0.1", port);
    auto r = client.Get("/en-US/game/quillora/configuration?version=1&api=unity&api_platform=android&platform=android");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(client.Post("/__test/clock", "{\"now\": 1}", "application/json")->status, 404) << "no test clock without the flag";
    kill(c.pid, SIGTERM);
    // An exit code of 0 means that the server handled the signal and ended by itself; being killed
    // by it would give -1.
    EXPECT_EQ(Wait(c), 0);
    fs::remove_all(dir);
}

TEST(ExecutableTest, RefusesToStartOnABrokenStory)
{
    auto dir = TempDir();
    fs::copy(QUILLORA_SERVER_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    std::ofstream(dir / "content/story/chapters/s1-02-fog-signals.qs", std::ios::app) << "\nnarrate: dangling\n";
    Child c = Launch({"--content", (dir / "content").string(), "--db", (dir / "db.sqlite").string(), "--port", "0"});
    std::string err = ReadAll(c.errFd);
    EXPECT_EQ(Wait(c), 1);
    EXPECT_NE(err.find("story/chapters/s1-02-fog-signals.qs:"), std::string::npos) << err;
    fs::remove_all(dir);
}

} // namespace

namespace {

TEST(ExecutableTest, CheckPrintsEveryProblemSortedAndExitsNonZeroOnErrors)
{
    auto dir = TempDir();
    fs::copy(QUILLORA_SERVER_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    auto run = [&]() {
        Child c = Launch({"--check", "--content", (dir / "content").string()});
        std::string out = ReadAll(fileno(c.out));
        return std::make_pair(Wait(c), out);
    };
    auto clean = run();
    EXPECT_EQ(clean.first, 0);
    EXPECT_EQ(clean.second, "0 errors, 0 warnings\n");

    // Mistakes in two chapters, written in reverse order of file and line.
    const fs::path fog = dir / "content/story/chapters/s1-02-fog-signals.qs";
    // Counted from the file, so that the expected line number below still fits when the chapter
    // grows or shrinks.
    size_t fogLines = 0;
    {
        std::ifstream in(fog);
        for (std::string line; std::getline(in, line);)
            ++fogLines;
    }
    std::ofstream(fog, std::ios::app) << "\nnarrate: dangling\n";
    {
        std::ifstream in(dir / "content/story/chapters/s1-01-keepers-letter.qs");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // 18 and 12 are the lengths of the two searched texts. The replacements add no line
        // breaks, so the expected line numbers 13 and 20 hold.
        text.replace(text.find("enter mara neutral"), 18, "enter mara neutrl");
        text.replace(text.find("weather rain"), 12, "weather rian");
        std::ofstream(dir / "content/story/chapters/s1-01-keepers-letter.qs") << text;
    }
    auto broken = run();
    EXPECT_EQ(broken.first, 1);
    const std::string& out = broken.second;
    auto rain = out.find("s1-01-keepers-letter.qs:13: error: unknown weather 'rian' (did you mean 'rain'?)");
    auto face = out.find("s1-01-keepers-letter.qs:20: error: character 'mara' has no face 'neutrl' (did you mean 'neutral'?)");
    // The appended line comes after the file's lines and one empty line.
    auto dangling = out.find("s1-02-fog-signals.qs:" + std::to_string(fogLines + 2) + ": error: this line can never be reached");
    EXPECT_NE(rain, std::string::npos) << out;
    EXPECT_NE(face, std::string::npos) << out;
    EXPECT_NE(dangling, std::string::npos) << out;
    EXPECT_TRUE(rain < face && face < dangling) << out;
    EXPECT_NE(out.find("3 errors, 1 warning\n"), std::string::npos) << out;
    fs::remove_all(dir);
}

TEST(ExecutableTest, DevelopmentRoutesOnlyListenOnLoopback)
{
    // The database path does not exist either, yet the message is about loopback, so the host is
    // checked before the database is opened. Exit code 2 sets this apart from the 1 given for
    // broken content.
    Child c = Launch({"--dev", "--host", "0.0.0.0", "--port", "0", "--db", "/nonexistent/db"});
    std::string err = ReadAll(c.errFd);
    EXPECT_EQ(Wait(c), 2);
    EXPECT_NE(err.find("loopback"), std::string::npos) << err;
}

} // namespace
