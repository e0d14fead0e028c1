/*
 * Drives one TCP connection to the loopback address, sending and receiving raw bytes and knowing
 * just enough HTTP to find where a response ends. The descriptor is -1 whenever there is no
 * connection, and the methods test for that before they touch the socket. ReadResponse leaves
 * surplus bytes in buffer_, where the next ReadResponse or ReadAll finds them. Timeouts become one
 * steady-clock deadline per call, so a server that drips bytes cannot stretch the wait.
 */
#include "RawClient.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillora::server::testing {

RawClient::RawClient(int port)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd_);
        // The destructor closes whatever is not -1, so keeping the closed number would close it
        // twice, or close a descriptor that has since reused it.
        fd_ = -1;
    }
}

RawClient::~RawClient()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool RawClient::Send(const std::string& bytes)
{
    size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        // send may take only part of the bytes, so the loop goes on from `sent`. MSG_NOSIGNAL
        // makes a closed peer an error here; without it SIGPIPE would end the whole test process.
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return fd_ >= 0;
}

void RawClient::ShutdownWrite()
{
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_WR);
}

std::string RawClient::ReadAll(int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fd_ >= 0) {
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
        pollfd p {fd_, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, left) <= 0)
            break;
        char buf[4096];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        buffer_.append(buf, static_cast<size_t>(n));
    }
    std::string out;
    // The swap empties buffer_, so a second call does not return the same bytes again.
    out.swap(buffer_);
    return out;
}

std::string RawClient::ReadResponse(int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t head = buffer_.find("\r\n\r\n");
        if (head != std::string::npos) {
            size_t length = 0;
            size_t at = buffer_.find("Content-Length: ");
            // A match beyond the head is body text and does not count. 16 is the length of
            // "Content-Length: ", and stoul stops at the first character after the digits.
            if (at != std::string::npos && at < head)
                length = std::stoul(buffer_.substr(at + 16));
            // With the blank line found at 60 and a length of 5, 60 + 4 + 5 = 69 bytes must be
            // there.
            if (buffer_.size() >= head + 4 + length) {
                std::string out = buffer_.substr(0, head + 4 + length);
                buffer_.erase(0, head + 4 + length);
                return out;
            }
        }
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
        pollfd p {fd_, POLLIN, 0};
        if (fd_ < 0 || left <= 0 || ::poll(&p, 1, left) <= 0)
            return {};
        char buf[4096];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0)
            return {};
        buffer_.append(buf, static_cast<size_t>(n));
    }
}

bool RawClient::ClosedWithin(int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fd_ >= 0) {
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
        pollfd p {fd_, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, left) <= 0)
            return false;
        char buf[4096];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        // An orderly end and a reset both count as closed. Data that arrives earlier is read and
        // dropped, since the end of the stream shows only after it.
        if (n <= 0)
            return true;
    }
    return true;
}

} // namespace quillora::server::testing
