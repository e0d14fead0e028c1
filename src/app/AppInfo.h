#pragma once

namespace Quillora {

// The application's name and version as shown to players and sent to the server.
struct AppInfo {
    static const char* Name() { return "Quillora"; }
    static const char* Version();
};

}  // namespace Quillora
