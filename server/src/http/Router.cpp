/*
 * Finds the handler for a request by method and path and runs it, turning unmatched paths and
 * thrown exceptions into error answers. Routes are tried in the order they were added and the
 * first match wins. The before hook runs first and the logger last, for refused requests too, so
 * the logger sees the final status.
 */
#include "http/Router.h"

namespace quillora::server::http {

namespace {
// The characters after the pattern's last operator; none when it has
// alternatives (the tail would belong to one of them only).
std::string LiteralTail(const std::string& pattern)
{
    if (pattern.find('|') != std::string::npos)
        return {};
    // In rewards/(\d{1,9})/calendar the last operator is the closing parenthesis, which leaves
    // /calendar. A pattern ending in a group gives an empty tail, which fits any path.
    size_t last = pattern.find_last_of("\\^$.?*+()[]{}");
    if (last == std::string::npos)
        return pattern;
    // After a backslash the next character is an escape such as \d, not itself.
    size_t from = pattern[last] == '\\' ? last + 2 : last + 1;
    return from >= pattern.size() ? std::string() : pattern.substr(from);
}
} // namespace

Router& Router::Add(const char* method, const std::string& pattern, Handler handler)
{
    routes_.push_back({method, std::regex(pattern), std::move(handler), LiteralTail(pattern)});
    return *this;
}

Router& Router::Get(const std::string& pattern, Handler handler)
{
    return Add("GET", pattern, std::move(handler));
}

Router& Router::Post(const std::string& pattern, Handler handler)
{
    return Add("POST", pattern, std::move(handler));
}

Router& Router::Put(const std::string& pattern, Handler handler)
{
    return Add("PUT", pattern, std::move(handler));
}

Router& Router::Delete(const std::string& pattern, Handler handler)
{
    return Add("DELETE", pattern, std::move(handler));
}

void Router::Dispatch(httplib::Request& req, httplib::Response& res) const
{
    if (before_)
        before_(req);
    const std::string& method = req.method == "HEAD" ? std::string("GET") : req.method;
    const Route* found = nullptr;
    for (const auto& route : routes_) {
        // The plain string tests come first so that the costlier regex runs only on likely paths.
        // The captures point into req.path, which must not change while a handler reads them.
        if (route.method == method && req.path.ends_with(route.tail) && std::regex_match(req.path, req.matches, route.pattern)) {
            found = &route;
            break;
        }
    }
    res.status = 200;
    if (!found) {
        res.status = 404;
    } else {
        try {
            found->handler(req, res);
        } catch (...) {
            // Drops whatever the handler had half written before it threw.
            res = httplib::Response();
            res.status = 500;
            if (exceptionHandler_)
                exceptionHandler_(req, res, std::current_exception());
        }
    }
    if (res.status < 0)
        res.status = 200;
    if (res.status >= 400 && res.body.empty())
        ErrorBody(req, res);
    if (logger_)
        logger_(req, res);
}

void Router::Refuse(const httplib::Request& req, httplib::Response& res) const
{
    if (before_)
        before_(req);
    ErrorBody(req, res);
    if (logger_)
        logger_(req, res);
}

void Router::ErrorBody(const httplib::Request& req, httplib::Response& res) const
{
    if (!errorHandler_)
        return;
    // A throwing error handler must not keep the caller from reaching the logger.
    try {
        errorHandler_(req, res);
    } catch (...) {
    }
}

} // namespace quillora::server::http
