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
        std::vector<std::string> copy = args;
        for (auto& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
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
