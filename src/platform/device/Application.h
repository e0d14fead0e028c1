#pragma once

namespace Platform {

// Application-wide requests that the frame loop acts on.
class Application {
public:
    // Asks the frame loop to end after the current frame.
    static void Quit();
    static bool quitRequested();
    // For a new run in the same process (tests).
    static void ResetQuit();
};

}  // namespace Platform
