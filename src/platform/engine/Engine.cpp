#include "platform/engine/Engine.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/automation/AutomationServer.h"
#include "platform/automation/ControlChannel.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/device/Application.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/FrameComposer.h"
#include "platform/engine/TreeDump.h"
#include "platform/engine/WindowBackend.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/http/HttpClient.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/time/RealClock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/time/VirtualClock.h"
#include "platform/tween/TweenManager.h"
#include "platform/world/WorldComponents.h"

namespace Platform {

namespace {
Engine* g_engine = nullptr;
// Longest real wait per virtual frame for an answer in flight; a dead server still fails by
// its own real-time time-outs.
constexpr int kVirtualNetworkWaitMs = 250;
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
#if defined(__GLIBC__)
    // Pictures are decoded, copied and dropped all the time (a background is 8 MB). glibc
    // raises its large-block threshold after the first such block is freed, and from then
    // on serves them from the heap, which never shrinks: a fixed threshold keeps every
    // block of picture size in its own mapping, given back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    g_engine = this;
    scene_.MakeCurrent();
    if (options_.virtualTime) clock_ = std::make_unique<VirtualClock>(0.0);
    else clock_ = std::make_unique<RealClock>();
}

Engine::~Engine() {
    // Routines and tween callbacks must not run once objects are going away.
    Scheduler::Instance().Reset();
    TweenManager::Instance().Reset();
    // Objects go first: their OnDestroy may still talk to audio or the renderer.
    while (!scene_.roots().empty()) scene_.DetachRoot(scene_.roots().back().get());
    // Worker threads stop before the objects their answers would reach.
    HttpClient::Instance().Shutdown();
    DeviceInfo::Shutdown();
    AudioSystem::Shutdown();
    renderer_.reset();
    if (windowed_) WindowBackend::Shutdown();
    if (g_engine == this) g_engine = nullptr;
}

Engine* Engine::Instance() { return g_engine; }

Vector2 Engine::screenSize() const {
    return renderer_ ? Vector2{static_cast<float>(renderer_->Width()), static_cast<float>(renderer_->Height())}
                     : Vector2{static_cast<float>(options_.width), static_cast<float>(options_.height)};
}

Result<void> Engine::Init() {
    if (!options_.headless) {
        std::string error;
        renderer_ = WindowBackend::CreateWindowRenderer(options_.title, options_.width, options_.height, error);
        if (!renderer_) {
            LogWarning("no window (" + error + "); running headless");
        } else {
            windowed_ = true;
        }
    }
    if (!renderer_) {
        options_.headless = true;
        renderer_ = std::make_unique<SoftwareRenderer>(options_.width, options_.height);
    }
    if (!AudioSystem::Init(options_.headless)) LogWarning("audio unavailable: continuing without sound");
    RegisterWorldComponents();
    Time::Reset();
    Time::BeginFrame(clock_->Now());
    EventSystem::current().scene = &scene_;
    return {};
}

void Engine::PollWindowEvents() {
    if (!windowed_) return;
    WindowBackend::Events ev = WindowBackend::Poll(screenSize());
    if (ev.quit) quit_ = true;
    if (ev.resized) renderer_->Resize(ev.width, ev.height);
    for (const auto& p : ev.pointer) {
        switch (p.kind) {
            // Input forwards pointer, key and text events to the event system.
            case WindowBackend::PointerKind::Down:
                Input::FeedPointerDown(p.pos);
                break;
            case WindowBackend::PointerKind::Move:
                Input::FeedPointerMove(p.pos);
                break;
            case WindowBackend::PointerKind::Up:
                Input::FeedPointerUp(p.pos);
                break;
        }
    }
    if (ev.back) Input::FeedKeyDown(KeyCode::Escape);
    if (!ev.text.empty()) Input::FeedText(ev.text);
    for (int i = 0; i < ev.backspaces; ++i) Input::FeedKeyDown(KeyCode::Backspace);
    if (ev.submit) Input::FeedKeyDown(KeyCode::Return);
    for (const auto& k : ev.keys) {
        if (!k.down) {
            Input::FeedKeyUp(k.code);
            continue;
        }
        if (k.shift) Input::FeedKeyDown(KeyCode::Shift);
        Input::FeedKeyDown(k.code);
        if (k.shift) Input::FeedKeyUp(KeyCode::Shift);
    }
    for (const auto& w : ev.wheel) Input::FeedScroll(w.pos, w.notches);
}

void Engine::StepFrame(double dt) {
    if (auto* vc = dynamic_cast<VirtualClock*>(clock_.get())) {
        // On the virtual clock the network answers "instantly": a frame waits (in real time,
        // boundedly) for transfers in flight, so game time does not race past a loopback
        // server's answer and every run sees its answers at the same frames.
        auto& queue = MainThreadQueue::Instance();
        if ((HttpClient::Instance().InFlight() > 0 || queue.BackgroundWork() > 0) && queue.Pending() == 0)
            queue.WaitForPost(std::chrono::milliseconds(kVirtualNetworkWaitMs));
        vc->Advance(dt);
    }
    const double now = clock_->Now();
    Time::BeginFrame(now);
    // Calls scheduled by this frame's input handlers count their delay from this frame.
    Scheduler::Instance().SetTime(Time::time());
    Input::BeginFrame();
    if (backPending_) {
        Input::FeedKeyDown(KeyCode::Escape);
        backPending_ = false;
    }
    PollWindowEvents();
    MainThreadQueue::Instance().Drain();
    Scheduler::Instance().Tick(Time::time());
    TweenManager::Instance().Tick(Time::deltaTime());
    scene_.UpdateAll(Time::deltaTime());
    AudioSystem::Tick(Time::time());
    RenderIfChanged(false);
    Scheduler::Instance().EndOfFrame();
    scene_.FlushDestroyed();
    ++framesRun_;
    if (Application::quitRequested()) quit_ = true;
}

void Engine::RenderIfChanged(bool force) {
    FrameComposer::Compose(scene_, screenSize(), drawList_);
    const bool changed = !hasComposed_ || !(drawList_ == lastDrawList_);
    if (changed) {
        std::swap(lastDrawList_, drawList_);
        hasComposed_ = true;
        ++framesRendered_;
        pendingRender_ = true;
    }
    // Headless, nobody looks at a frame until a screenshot asks for it: draw only then.
    if (!windowed_ && !force) return;
    if (pendingRender_ || force) {
        renderer_->Render(lastDrawList_);
        pendingRender_ = false;
        hasRendered_ = true;
    }
}

void Engine::AdvanceSeconds(double seconds) {
    const double step = FrameInterval();
    if (clock_->IsVirtual()) {
        // Whole frames of the target rate, the last one shortened to land exactly.
        double left = seconds;
        while (left > 1e-9 && !quit_) {
            double dt = left < step ? left : step;
            StepFrame(dt);
            left -= dt;
        }
        return;
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end && !quit_) {
        auto frameEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(step);
        StepFrame(step);
        std::this_thread::sleep_until(frameEnd < end ? frameEnd : end);
    }
}

bool Engine::RunUntil(const std::function<bool()>& done, double timeoutSeconds) {
    const double step = FrameInterval();
    double waited = 0;
    while (!done()) {
        if (waited >= timeoutSeconds || quit_) return false;
        AdvanceSeconds(step);
        waited += step;
    }
    return true;
}

void Engine::LayoutCanvases() {
    // Callbacks since the last frame may have moved things; hit tests and descriptions
    // must see the current rectangles.
    FrameComposer::Compose(scene_, screenSize(), drawList_);
}

std::string Engine::Tap(Vector2 px) {
    LayoutCanvases();
    GameObject* hit = EventSystem::current().RaycastTop(px);
    std::string path = hit ? hit->Path() : "";
    Input::FeedPointerDown(px);
    Input::FeedPointerUp(px);
    return path;
}

void Engine::Back() {
    backPending_ = true;
    // One frame so that screens see the key in their per-frame checks.
    AdvanceSeconds(FrameInterval());
}

void Engine::TypeText(const std::string& utf8) { Input::FeedText(utf8); }

nlohmann::json Engine::Tree() {
    LayoutCanvases();
    return TreeDump::Tree(scene_);
}

nlohmann::json Engine::Describe(const std::string& path) {
    LayoutCanvases();
    return TreeDump::Describe(scene_, path);
}

bool Engine::CaptureFrame(Bitmap& frame, std::string& error) {
    if (!hasRendered_ || pendingRender_) RenderIfChanged(true);
    // A picture drawn for the first time is decoded on the worker; a screenshot waits for it
    // (a bounded number of rounds: pictures that fail to decode are not asked for again).
    for (int round = 0; round < 4; ++round) {
        std::vector<TexturePtr> missing = renderer_->TakeMissingPictures();
        if (missing.empty()) break;
        for (const auto& t : missing) t->WaitForPixels();
        RenderIfChanged(true);
    }
    if (!renderer_->ReadPixels(frame)) {
        error = "could not read the frame back";
        return false;
    }
    return true;
}

Result<void> Engine::Screenshot(const std::string& file) {
    Bitmap frame;
    std::string error;
    if (!CaptureFrame(frame, error)) return Error{error};
    if (!ImageCodec::SavePng(frame, file, &error)) return Error{"could not write " + file + ": " + error};
    return {};
}

nlohmann::json Engine::State() {
    nlohmann::json s = stateProvider_ ? stateProvider_() : nlohmann::json::object();
    s["framesRendered"] = framesRendered_;
    s["framesRun"] = framesRun_;
    s["time"] = Time::time();
    s["renderer"] = renderer_ ? renderer_->Name() : "";
    s["size"] = {screenSize().x, screenSize().y};
    return s;
}

void Engine::Quit() { quit_ = true; }

int Engine::Run(ControlChannel* control) {
    std::unique_ptr<AutomationServer> automation;
    if (control) automation = std::make_unique<AutomationServer>(*this);
    const double step = FrameInterval();

    // With a virtual clock and a controller, time moves only by commands: every run is the same.
    if (control && clock_->IsVirtual()) {
        StepFrame(0);
        while (!quit_) {
            auto line = control->WaitLine();
            if (!line) break;
            control->Answer(automation->Handle(*line).dump());
        }
        return 0;
    }

    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    while (!quit_) {
        if (control) {
            while (auto line = control->Poll()) control->Answer(automation->Handle(*line).dump());
            if (control->Closed()) break;  // the controller went away: so does the run
        }
        if (clock_->IsVirtual()) {
            StepFrame(step);
            continue;
        }
        const uint64_t renderedBefore = framesRendered_;
        StepFrame(step);
        // A still screen sleeps until its next timed call. Answers from worker threads wake
        // it at once; a window also wakes on input. The cap keeps controller commands prompt.
        double wait = step;
        const bool idle = framesRendered_ == renderedBefore && !TweenManager::Instance().HasActiveTweens() &&
                          MainThreadQueue::Instance().Pending() == 0;
        const double cap = windowed_ ? 0.05 : 0.1;
        if (idle) wait = std::clamp(Scheduler::Instance().NextDueTime().value_or(1e9) - Time::time(), step, cap);
        next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(wait));
        auto now = clock::now();
        if (next < now) next = now;  // fell behind: do not try to catch up in a burst
        if (windowed_) WindowBackend::WaitForEvent(std::chrono::duration<double>(next - now).count());
        else MainThreadQueue::Instance().WaitForPost(std::chrono::duration_cast<std::chrono::milliseconds>(next - now));
    }
    return 0;
}

}  // namespace Platform
