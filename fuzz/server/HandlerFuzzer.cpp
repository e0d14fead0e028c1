// libFuzzer target for the story server's request path: bytes as they come off a socket go
// through the request parser, and every complete request through the real routes and handlers
// of a server on an in-memory database, signed in as a guest who has started the first chapter.
// "$T" in the input stands for that guest's bearer token, so the fuzzer reaches signed-in code.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ServerApp.h"
#include "http/ApiServer.h"
#include "http/RequestParser.h"
#include "http/ResponseWriter.h"

namespace {

using namespace quillora::server;

struct Harness {
    std::unique_ptr<app::ServerApp> app;
    std::unique_ptr<http::ApiServer> api;
    std::string token;

    Harness()
    {
        app::AppOptions options;
        options.contentDir = QUILLORA_SERVER_CONTENT_DIR;
        options.databasePath = ":memory:";
        options.hashCost = security::PasswordHasher::Minimal();
        std::string error;
        app = app::ServerApp::Create(options, error);
        if (!app) {
            std::fprintf(stderr, "fuzz harness: %s\n", error.c_str());
            std::abort();
        }
        http::HttpOptions http;
        http.port = 0;
        api = std::make_unique<http::ApiServer>(*app, http);
        httplib::Response res = Run("POST /en-US/game/quillora/auth/guest?adId=1&udid=fuzz&device_id=f HTTP/1.1\r\n\r\n");
        auto doc = nlohmann::json::parse(res.body, nullptr, false);
        token = doc["payload"]["token"].get<std::string>();
        Run("PUT /en-US/game/quillora/chapters/1/start HTTP/1.1\r\nAuthorization: Bearer " + token + "\r\n\r\n");
    }

    // Feeds `bytes` like a connection would; returns the last response.
    httplib::Response Run(const std::string& bytes)
    {
        http::RequestParser parser(http::RequestParser::Limits {}, &http::ApiServer::BodyLimit);
        httplib::Response last;
        std::string_view rest(bytes);
        for (int guard = 0; guard < 64; ++guard) {
            size_t used = parser.Feed(rest);
            rest.remove_prefix(used);
            if (parser.GetState() == http::RequestParser::State::Incomplete)
                break;
            httplib::Response res;
            if (parser.GetState() == http::RequestParser::State::Failed) {
                res.status = parser.ErrorStatus();
                http::ResponseWriter::Serialize(parser.Request(), res, false);
                return res;
            }
            api->Handle(parser.Request(), res);
            http::ResponseWriter::Serialize(parser.Request(), res, parser.KeepAlive());
            last = std::move(res);
            parser.Reset();
            if (rest.empty())
                break;
        }
        return last;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness harness;
    std::string input(reinterpret_cast<const char*>(data), size);
    for (size_t at = input.find("$T"); at != std::string::npos; at = input.find("$T", at + harness.token.size()))
        input.replace(at, 2, harness.token);
    harness.Run(input);
    return 0;
}
