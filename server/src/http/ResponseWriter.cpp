/*
 * Builds the complete bytes of an HTTP/1.1 answer in one string. Serialize writes the status line
 * with the phrase from Reason, then the handler's headers that pass its filter, then the length
 * and connection headers, and last the body. It keeps no state, and the caller decides through
 * keepAlive what the connection header says.
 */
#include "http/ResponseWriter.h"

#include <strings.h>

namespace quillora::server::http {

const char* ResponseWriter::Reason(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        // Codes without a phrase of their own still get one: 206 reads "OK" and 422 reads "Error".
        return status < 400 ? "OK" : "Error";
    }
}

std::string ResponseWriter::Serialize(const httplib::Request& req, const httplib::Response& res, bool keepAlive)
{
    // The status line needs three digits, so a status that was never set (-1 in httplib) goes out
    // as 500.
    const int status = res.status < 100 || res.status > 999 ? 500 : res.status;
    std::string out;
    out.reserve(256 + res.body.size());
    out += "HTTP/1.1 ";
    out += std::to_string(status);
    out += ' ';
    out += Reason(status);
    out += "\r\n";
    for (const auto& [name, value] : res.headers) {
        // Header names are case-insensitive, so "content-length" from a handler must be caught as
        // well.
        if (!strcasecmp(name.c_str(), "Content-Length") || !strcasecmp(name.c_str(), "Connection") ||
            !strcasecmp(name.c_str(), "Transfer-Encoding"))
            continue;
        // A header value never carries a line break onto the wire.
        if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
            continue;
        out += name;
        out += ": ";
        out += value;
        out += "\r\n";
    }
    out += "Content-Length: ";
    // The length is that of the full body even for HEAD, whose answer carries the headers GET
    // would have but no body.
    out += std::to_string(res.body.size());
    out += keepAlive ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n";
    if (req.method != "HEAD")
        out += res.body;
    return out;
}

} // namespace quillora::server::http
