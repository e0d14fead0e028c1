#pragma once

#include <string>

namespace quillora::server::http {

// The route a request path belongs to, with its variable parts named:
// /fr-FR/game/quillora/chapters/3/start → /{language}/game/{domain}/chapters/{id}/start.
// Used as the log's route and the metrics' label, so that neither grows with
// the number of players, chapters or files.
class RoutePattern {
public:
    static std::string Of(const std::string& path);
};

} // namespace quillora::server::http
