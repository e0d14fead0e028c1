#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// A program started by a test with pipes on its standard input and output, for talking to
// `quillora --control stdio` or reading the server's "listening on" line.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extraEnv = {},
               bool quietStderr = true);
    bool WriteLine(const std::string& line);
    // One line of standard output, or nullopt after `timeoutSeconds` or at its end.
    std::optional<std::string> ReadLine(double timeoutSeconds);
    // Sends SIGTERM, waits up to two seconds, then SIGKILL; returns the exit status.
    int Stop();
    bool Running();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};
