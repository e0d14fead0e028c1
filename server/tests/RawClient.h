#pragma once

#include <string>

namespace quillora::server::testing {

// A bare TCP connection to 127.0.0.1 for requests no well-behaved HTTP client would send:
// half a head, a body that drips or never ends, a length that lies.
class RawClient {
public:
    explicit RawClient(int port);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // False once the server has closed or reset the connection.
    bool Send(const std::string& bytes);
    void ShutdownWrite();
    // Everything until the server closes, or `timeoutMs` passes; a generous bound, never a measure.
    std::string ReadAll(int timeoutMs);
    // One response's worth: stops at the end of the first head plus Content-Length bytes.
    std::string ReadResponse(int timeoutMs);
    // True when the server closed the connection within `timeoutMs`.
    bool ClosedWithin(int timeoutMs);

private:
    int fd_ = -1;
    std::string buffer_;
};

} // namespace quillora::server::testing
