/*
 * Base for tests that run the app shell against a scripted server over real sockets. Frames move a
 * virtual clock while answers arrive in real time, so a test should wait with PumpUntil for a
 * condition and not for a number of frames.
 */
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "StoryFakes.h"
#include "app/AppTestSupport.h"
#include "app/GameManager.h"
#include "app/LocalizationManager.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/http/HttpClient.h"
#include "shell/AppShell.h"

namespace QuilloraTest {

// The real interface talking to a scripted game server on 127.0.0.1, under the virtual clock.
class StoryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Quillora::AppShellOptions o;
        o.configJSON = R"({"gameApi":")" + server.Address() + R"(","domain":"quillora"})";
        o.pushPlaceholder = false;
        auto built = Quillora::AppShell::Build(*scene, o);
        // A failure here ends SetUp and gtest then skips the test body, so canvas and root are not
        // used while null.
        ASSERT_TRUE(built.ok) << built.error;
        canvas = built.canvas;
        root = Quillora::GameManager::Instance.Get();
        Quillora::Localization::LocalizationManager::Instance().LoadDictionary();
        Frame();
    }
    void TearDown() override {
        // Requests still in flight are awaited first, since their answers could otherwise reach
        // objects that AppTest::TearDown removes.
        PumpUntil([] { return Platform::HttpClient::Instance().InFlight() == 0; });
        Platform::HttpClient::Instance().Shutdown();
        AppTest::TearDown();
    }
    void NetFrame(double dt = 1.0 / 60.0) {
        // Queued work runs before the frame, so the frame already sees its results.
        Platform::MainThreadQueue::Instance().Drain();
        Frame(dt);
    }
    // Frames until `done` holds (answers come from a real socket); false after 5 s of real time.
    bool PumpUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            NetFrame();
            // Each turn takes at least 1 ms, so 5 s allow about 5000 frames, or some 83 s of
            // virtual time.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame lets the interface react to what made the condition true.
        NetFrame();
        return true;
    }
    size_t RequestsTo(const std::string& part) const {
        size_t n = 0;
        for (const auto& r : server.Requests())
            if (r.target.find(part) != std::string::npos) ++n;
        return n;
    }

    ScriptedServer server;
    FakeWrapper wrapper;
    Platform::GameObject* canvas = nullptr;
    Quillora::GameManager* root = nullptr;
};

}  // namespace QuilloraTest
