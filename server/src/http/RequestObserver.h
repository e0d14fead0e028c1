#pragma once

#include <cstdint>
#include <httplib.h>

#include "app/ServerApp.h"
#include "http/Router.h"

namespace quillora::server::http {

// Logs every request in one line (time, method, route pattern, status,
// duration, avatar) and counts it in the metrics. It sees the path and the
// answer's status only: no header, query or body reaches the log.
class RequestObserver {
public:
    static void Attach(Router& server, app::ServerApp& app);
    // The avatar the current request served, for its log line.
    static void NoteAvatar(std::int64_t avatarId);
};

} // namespace quillora::server::http
