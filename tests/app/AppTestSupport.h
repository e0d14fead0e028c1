/*
 * Test fixture that gives each test its own folder, scene and clock, and returns the process-wide
 * services to a known state before the test body runs. A test builds its objects in the current
 * scene, then moves time with Frame or Advance, so nothing depends on the wall clock. Derived
 * fixtures call this SetUp before their own, because their objects need the scene and the reset
 * services.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/ActionEvents.h"
#include "app/Config.h"
#include "app/GameManager.h"
#include "app/PushTags.h"
#include "app/StartupServices.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/SecretStore.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/time/VirtualClock.h"
#include "platform/tween/TweenManager.h"

namespace QuilloraTest {

// A fresh scene, data folder and virtual clock per test, and a frame step in the engine's
// order: input, time, timed calls, tweens, component updates, destruction.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id separates test programs running at once, and the counter separates tests
        // inside one process.
        dir = std::filesystem::temp_directory_path() /
              ("quillora-app-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // A folder left by an earlier process with the same id would feed old preferences into
        // this test.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Platform::Paths::SetDataDir(dir);
        Platform::Preferences::Instance().Reload(dir / "preferences.json");
        Platform::SecretStore::Instance().Reload(dir / "secrets.json");
        Platform::Scheduler::Instance().Reset();
        Platform::TweenManager::Instance().Reset();
        Platform::Time::Reset();
        Platform::Input::Reset();
        Platform::Application::ResetQuit();
        Quillora::Config::Reset();
        Quillora::PushTags::Reset();
        Quillora::ActionEvents::OnLoadGameData.Clear();
        Quillora::ActionEvents::OnLogoutPlayer.Clear();
        Quillora::ActionEvents::OnLanguageChanged.Clear();
        Quillora::StartupServices::Install(nullptr);
        Quillora::GameData::refreshEnergyPanels = nullptr;
        Quillora::GameData::sendSignOutCall = nullptr;
        scene = std::make_unique<Platform::Scene>();
        scene->MakeCurrent();
        // Gives Time the clock's starting value, so the first Frame has a point to measure its
        // step from.
        Platform::Time::BeginFrame(clock.Now());
    }

    void TearDown() override {
        // Pending tweens and timed calls are dropped before the scene, so none is left pointing at
        // destroyed objects.
        Platform::TweenManager::Instance().Reset();
        Platform::Scheduler::Instance().Reset();
        scene.reset();
        Quillora::Config::Reset();
        Platform::Paths::SetDataDir("");
        std::error_code ec;
        // The error_code overload reports a failed delete without throwing, so cleanup can't fail
        // the test.
        std::filesystem::remove_all(dir, ec);
    }

    void Frame(double dt = 1.0 / 60.0, bool backKey = false, Platform::KeyCode key = Platform::KeyCode::None) {
        clock.Advance(dt);
        Platform::Input::BeginFrame();
        if (backKey) Platform::Input::FeedKeyDown(Platform::KeyCode::Escape);
        if (key != Platform::KeyCode::None) Platform::Input::FeedKeyDown(key);
        Platform::Time::BeginFrame(clock.Now());
        Platform::MainThreadQueue::Instance().Drain();
        Platform::Scheduler::Instance().Tick(Platform::Time::time());
        Platform::TweenManager::Instance().Tick(Platform::Time::deltaTime());
        scene->UpdateAll(Platform::Time::deltaTime());
        scene->FlushDestroyed();
    }

    // Whole 1/60 s frames, the last one shortened to land exactly.
    void Advance(double seconds) {
        // Advance(0.04) runs two full frames and one of about 0.0067 s. The small bound stops
        // rounding residue from adding an extra frame.
        while (seconds > 1e-9) {
            double dt = seconds < 1.0 / 60.0 ? seconds : 1.0 / 60.0;
            Frame(dt);
            seconds -= dt;
        }
    }

    // The scene owns the returned manager, so the pointer is good only while the scene lives.
    Quillora::GameManager* MakeRoot(const std::string& config = "{}") {
        auto* go = scene->CreateRoot("GameManager");
        auto* gm = go->AddComponent<Quillora::GameManager>();
        gm->configJSON = config;
        return gm;
    }

    std::filesystem::path dir;
    Platform::VirtualClock clock;
    std::unique_ptr<Platform::Scene> scene;
};

}  // namespace QuilloraTest
