/*
 * Runs a child program with its standard input and output joined to this process by two pipes.
 * Start spawns it and keeps the write end of one pipe in in_ and the read end of the other in
 * out_; WriteLine and ReadLine then exchange newline-ended text over them. Stop, which the
 * destructor also calls, closes the pipes and reaps the child.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extraEnv,
                         bool quietStderr) {
    int inPipe[2], outPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, inPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], STDOUT_FILENO);
    if (quietStderr) posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Left open in the child, this write end would keep its own standard input from ever reaching
    // end of file.
    posix_spawn_file_actions_addclose(&fa, inPipe[1]);
    posix_spawn_file_actions_addclose(&fa, outPipe[0]);

    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        size_t eq = kv.find('=');
        // Splits at the first '=', so "A=b=c" gives A the value "b=c".
        if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    // Entries in extraEnv replace inherited ones of the same name.
    for (auto& [k, v] : extraEnv) env[k] = v;
    std::vector<std::string> envStrings;
    for (auto& [k, v] : env) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp, args;
    // Pointers are taken once envStrings is complete, since a later push_back could move the
    // strings.
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto& s : argCopy) args.push_back(s.data());
    args.push_back(nullptr);

    int rc = posix_spawnp(&pid_, args[0], &fa, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    close(inPipe[0]);
    // While the parent held this end, ReadLine would see no end of output after the child exits.
    close(outPipe[1]);
    if (rc != 0) {
        close(inPipe[1]);
        close(outPipe[0]);
        pid_ = -1;
        return false;
    }
    in_ = inPipe[1];
    out_ = outPipe[0];
    // Writing to a child that has gone now makes WriteLine return false instead of killing this
    // process.
    signal(SIGPIPE, SIG_IGN);
    return true;
}

bool ChildProcess::WriteLine(const std::string& line) {
    std::string l = line + "\n";
    const char* p = l.data();
    size_t left = l.size();
    while (left > 0) {
        // write may accept part of the data, so the loop goes on from where it stopped.
        ssize_t n = write(in_, p, left);
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> ChildProcess::ReadLine(double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        // Buffered text comes first: if one read brings "a\nb\n", the next call returns "b"
        // without polling.
        size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || out_ < 0) return std::nullopt;
        pollfd pfd{out_, POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[4096];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return std::nullopt;
        buffer_.append(buf, static_cast<size_t>(n));
    }
}

bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    int status;
    return waitpid(pid_, &status, WNOHANG) == 0;
}

int ChildProcess::Stop() {
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
    int status = 0;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
    if (out_ >= 0) {
        close(out_);
        out_ = -1;
    }
    // This is the raw waitpid status, to be read with WIFEXITED and WEXITSTATUS; it is 0 if there
    // was no child.
    return status;
}
