#pragma once

#include <functional>
#include <httplib.h>
#include <regex>
#include <string>
#include <vector>

namespace quillora::server::http {

// The route table: handlers keyed by method and a regular expression over the decoded path,
// with the request and response types of cpp-httplib so that route code reads the same as
// before. The connections themselves are served by EventServer, which hands each complete
// request to Dispatch on a worker thread.
class Router {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    using ExceptionHandler = std::function<void(const httplib::Request&, httplib::Response&, std::exception_ptr)>;

    Router& Get(const std::string& pattern, Handler handler);
    Router& Post(const std::string& pattern, Handler handler);
    Router& Put(const std::string& pattern, Handler handler);
    Router& Delete(const std::string& pattern, Handler handler);
    // Called for a status of 400 and above whose body is still empty (no route, refused body...).
    void set_error_handler(Handler handler) { errorHandler_ = std::move(handler); }
    void set_exception_handler(ExceptionHandler handler) { exceptionHandler_ = std::move(handler); }
    // Before routing and after the answer is complete, on the thread that runs the request:
    // request logs and metrics.
    void set_pre_routing_handler(std::function<void(const httplib::Request&)> handler) { before_ = std::move(handler); }
    void set_logger(std::function<void(const httplib::Request&, const httplib::Response&)> logger) { logger_ = std::move(logger); }

    // Fills req.matches and runs the route's handler; HEAD runs the GET route. Safe to call from
    // many threads at once once the routes are registered.
    void Dispatch(httplib::Request& req, httplib::Response& res) const;
    // Answers a request the front refused before any route ran (status set, body empty).
    void Refuse(const httplib::Request& req, httplib::Response& res) const;

private:
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
        // The literal text every match ends with: most paths are told apart
        // by it without running the expression.
        std::string tail;
    };
    Router& Add(const char* method, const std::string& pattern, Handler handler);

    std::vector<Route> routes_;
    void ErrorBody(const httplib::Request& req, httplib::Response& res) const;

    Handler errorHandler_;
    ExceptionHandler exceptionHandler_;
    std::function<void(const httplib::Request&)> before_;
    std::function<void(const httplib::Request&, const httplib::Response&)> logger_;
};

} // namespace quillora::server::http
