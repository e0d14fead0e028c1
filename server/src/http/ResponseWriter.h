#pragma once

#include <httplib.h>
#include <string>

namespace quillora::server::http {

// Puts a handler's response on the wire: status line, its headers, our own length and
// connection headers (the handler's are dropped so they cannot contradict the body).
class ResponseWriter {
public:
    static std::string Serialize(const httplib::Request& req, const httplib::Response& res, bool keepAlive);
    static const char* Reason(int status);
};

} // namespace quillora::server::http
