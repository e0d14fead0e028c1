/*
 * Carries command lines from a file descriptor to the program's loop. A reader thread cuts the
 * input into lines and queues them under a mutex; Poll and WaitLine take them out in order. A pipe
 * wakes the reader out of its endless poll when the channel is destroyed.
 */
#include "platform/automation/ControlChannel.h"

#include <poll.h>
#include <unistd.h>

namespace Platform {

ControlChannel::ControlChannel(int inFd, std::FILE* out) : inFd_(inFd), out_(out) {
    // Without a pipe both ends stay -1 and the reader watches the input alone.
    if (pipe(wakeFd_) != 0) wakeFd_[0] = wakeFd_[1] = -1;
    // Started last, since the thread uses the pipe at once.
    reader_ = std::thread([this] { ReadLoop(); });
}

ControlChannel::~ControlChannel() {
    if (wakeFd_[1] >= 0) {
        char c = 'q';
        (void)!write(wakeFd_[1], &c, 1);
    }
    // Joined before the pipe is closed, because the reader may still be polling it.
    if (reader_.joinable()) reader_.join();
    if (wakeFd_[0] >= 0) close(wakeFd_[0]);
    if (wakeFd_[1] >= 0) close(wakeFd_[1]);
}

void ControlChannel::ReadLoop() {
    std::string pending;
    char buf[4096];
    for (;;) {
        pollfd fds[2] = {{inFd_, POLLIN, 0}, {wakeFd_[0], POLLIN, 0}};
        int n = poll(fds, wakeFd_[0] >= 0 ? 2 : 1, -1);
        // Tries again, for instance after a signal interrupted the call.
        if (n < 0) continue;
        if (fds[1].revents) break;  // shutting down
        ssize_t got = read(inFd_, buf, sizeof buf);
        if (got <= 0) break;
        pending.append(buf, static_cast<size_t>(got));
        size_t nl;
        // One read can hold several lines or part of one: "ab\ncd" queues "ab" and keeps "cd" for
        // the next read.
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            std::lock_guard lock(mutex_);
            lines_.push_back(std::move(line));
            cv_.notify_all();
        }
    }
    std::lock_guard lock(mutex_);
    // A last line without a newline still counts.
    if (!pending.empty()) lines_.push_back(pending);
    closed_ = true;
    cv_.notify_all();
}

std::optional<std::string> ControlChannel::Poll() {
    std::lock_guard lock(mutex_);
    if (lines_.empty()) return std::nullopt;
    std::string l = std::move(lines_.front());
    lines_.pop_front();
    return l;
}

std::optional<std::string> ControlChannel::WaitLine() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return !lines_.empty() || closed_; });
    // Lines queued before the end of input are still delivered; only an empty queue means the end.
    if (lines_.empty()) return std::nullopt;
    std::string l = std::move(lines_.front());
    lines_.pop_front();
    return l;
}

bool ControlChannel::Closed() const {
    std::lock_guard lock(mutex_);
    return closed_ && lines_.empty();
}

void ControlChannel::Answer(const std::string& jsonLine) {
    std::fputs(jsonLine.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

}  // namespace Platform
