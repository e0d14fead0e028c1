#pragma once

#include <cstddef>
#include <functional>
#include <httplib.h>
#include <string>
#include <string_view>

namespace quillora::server::http {

// Reads one HTTP/1.x request at a time from bytes as they arrive, without a thread waiting on
// the socket. Every size is capped while reading: the head, the number of headers, and the
// body whether it comes with a length or in chunks, so a hostile client never makes us hold
// more than the caps.
class RequestParser {
public:
    struct Limits {
        size_t maxHeadBytes = 16 * 1024;
        size_t maxHeaders = 100;
        size_t maxBodyBytes = 64 * 1024;
    };
    // The body cap of one request, decided from its head (method, path); 0 means Limits' cap.
    using BodyLimit = std::function<size_t(const httplib::Request&)>;
    enum class State { Incomplete, Complete, Failed };

    explicit RequestParser(Limits limits, BodyLimit bodyLimit = {});

    // Consumes bytes of the current request; returns how many were used. Bytes past the end of
    // a complete request (a pipelined one) are left for the caller to feed again after Reset.
    size_t Feed(std::string_view data);
    State GetState() const { return state_; }
    // The status to answer with once Failed (400, 413, 431, 501, 505).
    int ErrorStatus() const { return errorStatus_; }
    // True once per request whose head asked "Expect: 100-continue" for a body we accept.
    bool TakeContinue();
    // Some byte of the current request has arrived.
    bool Started() const { return started_; }
    // The head has been read (the request is in its body, or complete).
    bool HeadDone() const { return phase_ != Phase::Head; }
    bool KeepAlive() const { return keepAlive_; }
    httplib::Request& Request() { return req_; }
    void Reset();

private:
    enum class Phase { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, Done };
    size_t FeedHead(std::string_view data);
    bool ParseHead();
    bool ParseChunkSize();
    void Fail(int status);
    void Finish();

    Limits limits_;
    BodyLimit bodyLimit_;
    State state_ = State::Incomplete;
    Phase phase_ = Phase::Head;
    int errorStatus_ = 0;
    bool started_ = false;
    bool keepAlive_ = true;
    bool continuePending_ = false;
    size_t bodyCap_ = 0;
    size_t remaining_ = 0; // body or chunk bytes still to come
    std::string head_; // the head, or the current chunk-size or trailer line
    size_t trailerBytes_ = 0;
    httplib::Request req_;
};

} // namespace quillora::server::http
