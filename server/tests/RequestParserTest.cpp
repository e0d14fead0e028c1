/*
 * Drives the HTTP request parser with literal bytes and compares the state, error status and
 * decoded body it ends with. Parse runs one request through a parser with small caps and returns
 * an Outcome; the first test calls it for a table of requests, each cut in two ways. The second
 * test keeps a single parser and takes it from request to request, so Reset has to come between
 * them and the count returned by Feed tells where the next one starts.
 */
#include <gtest/gtest.h>

#include "http/RequestParser.h"

namespace quillora::server::http {
namespace {

struct Outcome {
    RequestParser::State state;
    int status;
    std::string body;
};

// Feeds the input one byte at a time and all at once: both must agree.
Outcome Parse(const std::string& input, size_t step)
{
    // Small caps keep the inputs short: a declared body of 33 bytes or a head with a 300-byte
    // header is already too much.
    RequestParser::Limits limits;
    limits.maxHeadBytes = 256;
    limits.maxBodyBytes = 32;
    RequestParser p(limits);
    // Stops as soon as the parser completes or fails, so the body returned is what had been
    // decoded by then. Feed may take less than it was offered; the next turn starts at the first
    // byte not taken, and a 0 ends the loop, which would otherwise spin.
    for (size_t at = 0; at < input.size() && p.GetState() == RequestParser::State::Incomplete;) {
        size_t used = p.Feed(std::string_view(input).substr(at, step));
        if (used == 0)
            break;
        at += used;
    }
    return {p.GetState(), p.ErrorStatus(), p.Request().body};
}

TEST(RequestParserTest, FramingAndCaps)
{
    using S = RequestParser::State;
    const std::string get = "GET /a?x=1 HTTP/1.1\r\nHost: h\r\n";
    struct Case {
        const char* name;
        std::string input;
        S state;
        int status;
        std::string body;
    };
    // Chunk sizes are hexadecimal: 10 and 11 announce 16 and 17 bytes, 33 together against a cap
    // of 32. The refusal comes at the second size line, so the 16 bytes already decoded remain in
    // the body.
    const std::vector<Case> cases = {
        {"plain GET", get + "\r\n", S::Complete, 0, ""},
        {"blank lines before the request", "\r\n\r\n" + get + "\r\n", S::Complete, 0, ""},
        {"length body", get + "Content-Length: 5\r\n\r\nhello", S::Complete, 0, "hello"},
        {"chunks, extension and trailer", get + "Transfer-Encoding: chunked\r\n\r\n3;x=y\r\nabc\r\n2\r\nde\r\n0\r\nT: v\r\n\r\n",
            S::Complete, 0, "abcde"},
        {"incomplete body", get + "Content-Length: 5\r\n\r\nhel", S::Incomplete, 0, "hel"},
        {"declared length over the cap", get + "Content-Length: 33\r\n\r\n", S::Failed, 413, ""},
        {"chunks over the cap", get + "Transfer-Encoding: chunked\r\n\r\n10\r\n" + std::string(16, 'a') + "\r\n11\r\n", S::Failed, 413,
            std::string(16, 'a')},
        {"head over the cap", get + "X: " + std::string(300, 'h') + "\r\n\r\n", S::Failed, 431, ""},
        {"length and chunks together", get + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", S::Failed, 400, ""},
        {"two different lengths", get + "Content-Length: 3\r\nContent-Length: 4\r\n\r\n", S::Failed, 400, ""},
        {"signed length", get + "Content-Length: -1\r\n\r\n", S::Failed, 400, ""},
        {"unknown transfer coding", get + "Transfer-Encoding: gzip\r\n\r\n", S::Failed, 501, ""},
        {"bad chunk size", get + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", S::Failed, 400, ""},
        {"chunk without its CRLF", get + "Transfer-Encoding: chunked\r\n\r\n1\r\nabc", S::Failed, 400, "a"},
        {"folded header", get + "X: a\r\n b\r\n\r\n", S::Failed, 400, ""},
        {"blank before the colon", get + "X : a\r\n\r\n", S::Failed, 400, ""},
        {"control byte in a value", get + "X: a\x01\r\n\r\n", S::Failed, 400, ""},
        {"target not a path", "GET http://x/ HTTP/1.1\r\n\r\n", S::Failed, 400, ""},
        {"lower-case method", "get / HTTP/1.1\r\n\r\n", S::Failed, 400, ""},
        {"HTTP/2 request line", "GET / HTTP/2.0\r\n\r\n", S::Failed, 505, ""},
        {"encoded NUL in the path", "GET /a%00b HTTP/1.1\r\n\r\n", S::Failed, 400, ""},
    };
    for (const auto& c : cases) {
        for (size_t step : {size_t(1), c.input.size()}) {
            SCOPED_TRACE(std::string(c.name) + (step == 1 ? " (byte by byte)" : " (at once)"));
            Outcome o = Parse(c.input, step);
            EXPECT_EQ(o.state, c.state);
            EXPECT_EQ(o.status, c.status);
            EXPECT_EQ(o.body, c.body);
        }
    }
}

TEST(RequestParserTest, PipelinedRequestsContinueAndConnectionChoice)
{
    RequestParser::Limits limits;
    // The callback gives a cap by route. Its 0 for other paths is not a cap of zero bytes, as /x
    // completes with a body of two.
    RequestParser p(limits, [](const httplib::Request& r) -> size_t { return r.path == "/small" ? 2 : 0; });
    // The two-byte body is "hi" and GET follows with nothing between, so only the declared length
    // separates the requests.
    const std::string two = "POST /x?a=%20b HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\nhiGET /y HTTP/1.0\r\n\r\n";
    size_t used = p.Feed(two);
    ASSERT_EQ(p.GetState(), RequestParser::State::Complete);
    EXPECT_TRUE(p.TakeContinue() == false); // the body came with the head: nothing left to ask for
    EXPECT_EQ(p.Request().get_param_value("a"), " b");
    EXPECT_TRUE(p.KeepAlive());
    p.Reset();
    p.Feed(std::string_view(two).substr(used));
    ASSERT_EQ(p.GetState(), RequestParser::State::Complete);
    EXPECT_EQ(p.Request().path, "/y");
    EXPECT_FALSE(p.KeepAlive()); // HTTP/1.0 without keep-alive

    p.Reset();
    p.Feed("POST /z HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n");
    EXPECT_TRUE(p.TakeContinue());
    EXPECT_FALSE(p.TakeContinue());
    p.Reset();
    // Only the head is sent: 3 declared bytes against a cap of 2 fail before a body byte arrives.
    p.Feed("POST /small HTTP/1.1\r\nContent-Length: 3\r\n\r\n");
    EXPECT_EQ(p.ErrorStatus(), 413); // the route's own cap
}

} // namespace
} // namespace quillora::server::http
