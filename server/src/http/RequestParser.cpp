/*
 * Turns a stream of bytes into one parsed HTTP request, keeping its place between calls so that
 * input may be cut anywhere. Feed is a loop over phases: FeedHead gathers the head and ParseHead
 * checks it and picks what follows, either a body of known length, chunks, or nothing. Chunks
 * cycle through size line, data and line end until a zero size leads to the trailers. Finish and
 * Fail both end the loop, after which Reset is needed before the next request. head_ is a shared
 * buffer for the head and later for chunk lines, so each phase must leave it empty for the next.
 */
#include "http/RequestParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace quillora::server::http {

namespace {

constexpr size_t MAX_CHUNK_LINE = 256;
constexpr size_t MAX_TRAILER_BYTES = 8 * 1024;

bool IsTokenChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// True when the comma-separated header value lists `token`.
bool ListsToken(std::string_view value, std::string_view token)
{
    while (!value.empty()) {
        size_t comma = value.find(',');
        if (EqualsNoCase(Trim(value.substr(0, comma)), token))
            return true;
        if (comma == std::string_view::npos)
            break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

} // namespace

RequestParser::RequestParser(Limits limits, BodyLimit bodyLimit) : limits_(limits), bodyLimit_(std::move(bodyLimit))
{
}

// Needed between requests: once the state is no longer Incomplete, Feed consumes nothing. The
// limits and the body-limit callback are kept.
void RequestParser::Reset()
{
    state_ = State::Incomplete;
    phase_ = Phase::Head;
    errorStatus_ = 0;
    started_ = false;
    keepAlive_ = true;
    continuePending_ = false;
    bodyCap_ = 0;
    remaining_ = 0;
    head_.clear();
    trailerBytes_ = 0;
    req_ = httplib::Request();
}

bool RequestParser::TakeContinue()
{
    bool c = continuePending_;
    continuePending_ = false;
    return c;
}

void RequestParser::Fail(int status)
{
    state_ = State::Failed;
    errorStatus_ = status;
    // After a bad request the start of the next one cannot be found reliably in the stream, so the
    // connection is not to be reused.
    keepAlive_ = false;
    continuePending_ = false;
}

void RequestParser::Finish()
{
    phase_ = Phase::Done;
    state_ = State::Complete;
    // The whole request has arrived, so there is no body left to invite with a 100.
    continuePending_ = false;
}

size_t RequestParser::Feed(std::string_view data)
{
    size_t used = 0;
    while (used < data.size() && state_ == State::Incomplete) {
        std::string_view rest = data.substr(used);
        switch (phase_) {
        case Phase::Head:
            used += FeedHead(rest);
            break;
        case Phase::Body:
        case Phase::ChunkData: {
            // Stops at the announced size. With 10 bytes remaining and 14 on offer, 10 are taken
            // and the other 4 are left for the chunk's line end or for the next request.
            size_t take = std::min(rest.size(), remaining_);
            req_.body.append(rest.data(), take);
            used += take;
            remaining_ -= take;
            if (remaining_ == 0) {
                if (phase_ == Phase::Body)
                    Finish();
                else {
                    phase_ = Phase::ChunkEnd;
                    head_.clear();
                }
            }
            break;
        }
        // Gathered one byte at a time because the CR and the LF may come in separate calls; head_
        // holds the first until the second arrives.
        case Phase::ChunkEnd: {
            // The CRLF after a chunk's data.
            head_ += rest[0];
            ++used;
            if (head_.size() == 2) {
                if (head_ != "\r\n")
                    return Fail(400), used;
                head_.clear();
                phase_ = Phase::ChunkSize;
            }
            break;
        }
        case Phase::ChunkSize:
        case Phase::Trailers: {
            // A line may span several calls: head_ collects the pieces, and nothing is parsed
            // until the line feed is seen.
            size_t nl = rest.find('\n');
            size_t take = nl == std::string_view::npos ? rest.size() : nl + 1;
            head_.append(rest.data(), take);
            used += take;
            // This cap counts the trailer lines together, while the chunk-size cap below is for
            // one line. Both are tested before the line feed is required, so a line that never
            // ends is refused too.
            if (phase_ == Phase::Trailers && (trailerBytes_ += take) > MAX_TRAILER_BYTES)
                return Fail(431), used;
            if (head_.size() > MAX_CHUNK_LINE && phase_ == Phase::ChunkSize)
                return Fail(400), used;
            if (nl == std::string_view::npos)
                break;
            if (phase_ == Phase::ChunkSize) {
                if (!ParseChunkSize())
                    return used;
            } else {
                // Trailers are read and dropped; the empty line ends the request.
                if (head_ == "\r\n" || head_ == "\n")
                    Finish();
                head_.clear();
            }
            break;
        }
        // Finish sets Done and Complete together, so the loop condition normally stops before this
        // case.
        case Phase::Done:
            return used;
        }
    }
    return used;
}

size_t RequestParser::FeedHead(std::string_view data)
{
    size_t used = 0;
    // Blank lines before a request are ignored, as HTTP/1.1 allows.
    if (head_.empty()) {
        while (used < data.size() && (data[used] == '\r' || data[used] == '\n'))
            ++used;
        data.remove_prefix(used);
        if (data.empty())
            return used;
    }
    started_ = true;
    const size_t before = head_.size();
    // Leaves room for one byte beyond the cap, so that a head still without its end at that size
    // is known to be too large. The inner min keeps the subtraction from wrapping.
    size_t room = limits_.maxHeadBytes + 1 - std::min(before, limits_.maxHeadBytes + 1);
    head_.append(data.data(), std::min(data.size(), room));
    // Look for the end of the head from just before the new bytes.
    size_t from = before >= 3 ? before - 3 : 0;
    // The ending may straddle two calls: if 100 stored bytes end in "\r\n\r", the search starts at
    // 97 and succeeds when the last "\n" arrives.
    size_t end = head_.find("\r\n\r\n", from);
    if (end == std::string::npos) {
        if (head_.size() > limits_.maxHeadBytes)
            Fail(431);
        return used + std::min(data.size(), room);
    }
    const size_t headLength = end + 4;
    // Counts bytes of this call only, as earlier ones were already reported. With 100 bytes stored
    // and a head of 120, 20 more are used; what follows goes back to Feed as body or as the next
    // request.
    used += headLength - before;
    head_.resize(headLength);
    if (!ParseHead())
        return used;
    head_.clear();
    return used;
}

bool RequestParser::ParseHead()
{
    std::string_view head(head_);
    head.remove_suffix(4);
    size_t eol = head.find("\r\n");
    std::string_view line = head.substr(0, eol);
    head = eol == std::string_view::npos ? std::string_view() : head.substr(eol + 2);

    // Exactly two spaces are accepted. In "GET /a HTTP/1.1" they stand at 3 and 6, which gives a
    // target of 6 - 3 - 1 = 2 characters.
    size_t sp1 = line.find(' ');
    size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp1 == 0 || sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos)
        return Fail(400), false;
    std::string_view method = line.substr(0, sp1);
    std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string_view version = line.substr(sp2 + 1);
    for (char c : method)
        if (c < 'A' || c > 'Z')
            return Fail(400), false;
    if (target.empty() || target[0] != '/')
        return Fail(400), false;
    for (unsigned char c : target)
        if (c <= 0x20 || c >= 0x7f)
            return Fail(400), false;
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return Fail(version.substr(0, 5) == "HTTP/" ? 505 : 400), false;

    req_.method = std::string(method);
    req_.target = std::string(target);
    req_.version = std::string(version);
    size_t q = target.find('?');
    // Decoding can bring in bytes that the check on the raw target refused, such as a NUL from
    // %00, hence the test after it. A plus sign stays a plus in the path.
    req_.path = httplib::detail::decode_url(std::string(target.substr(0, q)), false);
    if (req_.path.find('\0') != std::string::npos)
        return Fail(400), false;
    if (q != std::string_view::npos)
        httplib::detail::parse_query_text(std::string(target.substr(q + 1)), req_.params);

    std::optional<size_t> length;
    bool chunked = false;
    size_t count = 0;
    while (!head.empty()) {
        eol = head.find("\r\n");
        line = head.substr(0, eol);
        head = eol == std::string_view::npos ? std::string_view() : head.substr(eol + 2);
        if (++count > limits_.maxHeaders)
            return Fail(431), false;
        size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos)
            return Fail(400), false;
        std::string_view name = line.substr(0, colon);
        for (unsigned char c : name)
            if (!IsTokenChar(c))
                return Fail(400), false; // also refuses folded lines and blanks before the colon
        std::string_view value = Trim(line.substr(colon + 1));
        for (unsigned char c : value)
            if ((c < 0x20 && c != '\t') || c == 0x7f)
                return Fail(400), false;
        if (EqualsNoCase(name, "Content-Length")) {
            size_t v = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            // Eighteen digits fit a 64-bit size. The number must fill the whole value, so "12a"
            // and "-5" fail, and a repeated header passes only with the same value.
            if (value.empty() || value.size() > 18 || ec != std::errc() || p != value.data() + value.size() || (length && *length != v))
                return Fail(400), false;
            length = v;
        } else if (EqualsNoCase(name, "Transfer-Encoding")) {
            if (!EqualsNoCase(value, "chunked") || chunked)
                return Fail(501), false;
            chunked = true;
        }
        req_.headers.emplace(std::string(name), std::string(value));
    }
    // A length beside chunks is how requests get smuggled past proxies: refuse it.
    if (chunked && length)
        return Fail(400), false;

    const std::string connection = req_.get_header_value("Connection");
    // HTTP/1.1 keeps the connection unless told to close it; HTTP/1.0 closes it unless asked to
    // keep it.
    keepAlive_ = req_.version == "HTTP/1.1" ? !ListsToken(connection, "close") : ListsToken(connection, "keep-alive");

    // The callback sees the method, path, parameters and headers, but routing has not run yet, so
    // req_.matches is still empty.
    bodyCap_ = bodyLimit_ ? bodyLimit_(req_) : 0;
    if (bodyCap_ == 0)
        bodyCap_ = limits_.maxBodyBytes;
    // A declared length over the cap is refused before a byte of the body is read.
    if (length && *length > bodyCap_)
        return Fail(413), false;
    const bool bodyComing = chunked || (length && *length > 0);
    if (bodyComing && ListsToken(req_.get_header_value("Expect"), "100-continue"))
        continuePending_ = true;
    if (chunked) {
        phase_ = Phase::ChunkSize;
    } else if (length && *length > 0) {
        phase_ = Phase::Body;
        remaining_ = *length;
        req_.body.reserve(*length);
    } else {
        // Without a body the request ends with its head. Entering the Body phase with nothing
        // remaining would leave Feed waiting for another byte.
        Finish();
    }
    return true;
}

bool RequestParser::ParseChunkSize()
{
    std::string_view line(head_);
    if (line.size() < 2 || line.substr(line.size() - 2) != "\r\n")
        return Fail(400), false;
    line.remove_suffix(2);
    line = line.substr(0, line.find(';')); // chunk extensions are ignored
    line = Trim(line);
    size_t size = 0;
    auto [p, ec] = std::from_chars(line.data(), line.data() + line.size(), size, 16);
    // The size is hexadecimal: "1a;x=1" gives 26. Fifteen digits need at most 60 bits.
    if (line.empty() || line.size() > 15 || ec != std::errc() || p != line.data() + line.size())
        return Fail(400), false;
    head_.clear();
    if (size == 0) {
        phase_ = Phase::Trailers;
        return true;
    }
    // Chunks are summed against the cap before their data is read. With a cap of 65536 and 60000
    // bytes held, a chunk of hex 2000 (8192) would make 68192 and gets 413.
    if (size > bodyCap_ || req_.body.size() + size > bodyCap_)
        return Fail(413), false;
    phase_ = Phase::ChunkData;
    remaining_ = size;
    return true;
}

} // namespace quillora::server::http
