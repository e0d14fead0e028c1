#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/automation/AutomationHost.h"
#include "platform/core/Scene.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/time/Clock.h"

namespace Platform {

class ControlChannel;

struct EngineOptions {
    bool headless = false;     // offscreen software renderer, silent audio, no video driver
    bool virtualTime = false;  // the clock moves only when frames are stepped
    int width = 720;
    int height = 1280;
    std::string title = "Quillora";
};

// The frame loop. One frame: input → main-thread queue → timed calls and routines → tweens →
// component updates → layout and draw list → render (only when the draw list changed) →
// end-of-frame waiters → free what was destroyed. Everything runs on the calling thread.
class Engine : public AutomationHost {
public:
    explicit Engine(EngineOptions options);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Instance();

    Result<void> Init();
    Scene& scene() { return scene_; }
    Renderer* renderer() { return renderer_.get(); }
    const EngineOptions& options() const { return options_; }
    Vector2 screenSize() const;

    void SetTargetFrameRate(int fps) { targetFps_ = fps > 0 ? fps : 60; }
    int targetFrameRate() const { return targetFps_; }
    // Frames whose picture changed: drawn at once in a window, on demand (screenshots) headless.
    uint64_t framesRendered() const { return framesRendered_; }
    uint64_t framesRun() const { return framesRun_; }

    // Runs one frame at the clock's current time (a virtual clock is first moved by dt).
    void StepFrame(double dt);
    // Runs until quit: real time paced to the target frame rate; with a control channel,
    // commands are answered between frames (and, with a virtual clock, only they move time).
    int Run(ControlChannel* control);

    // Game state shown by the "state" command beside the engine's own counters.
    void SetStateProvider(std::function<nlohmann::json()> provider) { stateProvider_ = std::move(provider); }

    // --- AutomationHost ---
    void AdvanceSeconds(double seconds) override;
    bool RunUntil(const std::function<bool()>& done, double timeoutSeconds) override;
    std::string Tap(Vector2 px) override;
    void Back() override;
    void TypeText(const std::string& utf8) override;
    nlohmann::json Tree() override;
    nlohmann::json Describe(const std::string& path) override;
    Result<void> Screenshot(const std::string& file) override;
    // The current frame as displayed (drawn first when headless).
    bool CaptureFrame(Bitmap& out, std::string& error);
    nlohmann::json State() override;
    void Quit() override;

private:
    void PollWindowEvents();
    void RenderIfChanged(bool force);
    void LayoutCanvases();
    double FrameInterval() const { return 1.0 / targetFps_; }

    EngineOptions options_;
    Scene scene_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Renderer> renderer_;
    DrawList drawList_, lastDrawList_;
    bool hasRendered_ = false;
    bool hasComposed_ = false;
    bool pendingRender_ = false;
    bool windowed_ = false;
    bool quit_ = false;
    int targetFps_ = 60;
    uint64_t framesRendered_ = 0;
    uint64_t framesRun_ = 0;
    bool backPending_ = false;
    std::function<nlohmann::json()> stateProvider_;
};

}  // namespace Platform
