/*
 * Lets tests play a chapter on the real gameplay screen with a scripted session behind it. The
 * fixture builds the shell, creates the screen on its canvas and hands it pointers to a fake
 * session and fake services. Open stores the first step and starts the screen; from then on, what
 * the screen sends collects in the wrapper's request list until the test passes the next step to
 * Reply. The Steps helpers build those states without going through JSON.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "scene/GamePlayScreenState.h"
#include "shell/AppShell.h"
#include "story/BaseGameWrapper.h"
#include "story/DefaultGamePlayServices.h"
#include "story/GamePlayScreen.h"

namespace QuilloraTest {

// A chapter session that records what the screen asks and answers only when the test says.
class FakeGameWrapper : public Quillora::GamePlay::BaseGameWrapper {
public:
    struct Request {
        double at = 0;
        int answer = 0;
        bool isInput = false;
        std::string text;
        // Held until Reply runs it and set to null afterwards, which marks the request as
        // answered.
        AnswerCallback reply;
    };

    // Handed out by reference, so it has to be filled before the screen starts; Open does this.
    Quillora::GamePlay::GamePlayScreenState initial;
    std::vector<Request> requests;
    bool loading = false;
    bool splash = false;
    // Clock for Request::at. Without one, requests are stamped 0; the fixture sets it to the
    // platform time.
    std::function<double()> now;

    void StartChapter(int, DataLoadedCallback onDataLoaded, ProgressCallback) override {
        // Runs inside the StartChapter call, so the chapter counts as loaded before the caller
        // gets control back. Progress is not reported.
        if (onDataLoaded) onDataLoaded();
    }
    const Quillora::GamePlay::GamePlayScreenState& GetInitialGamePlayScreenState() const override { return initial; }
    // Recorded exactly like an explicit answer 1, so a test cannot tell the two overloads apart by
    // the request.
    void SendAnswer(AnswerCallback cb) override { SendAnswer(1, std::move(cb)); }
    void SendAnswer(int answerId, AnswerCallback cb) override {
        requests.push_back({now ? now() : 0, answerId, false, {}, std::move(cb)});
    }
    void SendInputString(const std::string& text, AnswerCallback cb) override {
        // The answer is 1 here as well; isInput is what separates typed text from a plain answer.
        requests.push_back({now ? now() : 0, 1, true, text, std::move(cb)});
    }
    float GetConfigNPCScaleFactor() const override { return 1.f; }
    void EnableLoadingPanel(bool visible) override { loading = visible; }
    void EnableLoadingPanelSplashBackground(bool visible) override { splash = visible; }
    bool IsLoadingPanelEnabled() const override { return loading; }
    Platform::Color GetColor(int code) const override {
        switch (code) {
            case 1:
                return {0.996f, 0.627f, 0.020f, 1};
            case 2:
                return {0.012f, 0.663f, 0.957f, 1};
            case 3:
                return {0.910f, 0.212f, 0.529f, 1};
            default:
                return Platform::Color::White();
        }
    }

    // Answers the last request with `state`.
    void Reply(const Quillora::GamePlay::GamePlayScreenState& state) {
        // A failed ASSERT returns from Reply but not from the test that called it.
        ASSERT_FALSE(requests.empty());
        ASSERT_TRUE(requests.back().reply);
        // Taken out of the list before the call, because the callback may send a new request, and
        // the push_back could then move the vector's storage under a running function.
        auto cb = std::move(requests.back().reply);
        // A moved-from std::function has no guaranteed state; the explicit null makes a second
        // Reply to the same request fail the assertion above.
        requests.back().reply = nullptr;
        cb(state);
    }
};

// The gameplay services with the needs a test records or answers itself; an unset member
// keeps the stand-in.
class FakeGamePlayServices : public Quillora::GamePlay::DefaultGamePlayServices {
public:
    std::function<void(const std::string& name, const std::string& description)> trackContentEvent;
    std::function<bool()> showInterstitial;
    std::function<void()> openDressUpScreen;
    std::function<void(const std::string& key, const std::string& url, std::function<void(bool)> done)> fetchAsset;
    std::function<Platform::SpritePtr(const std::string& key)> loadSprite;

    void TrackContentEvent(const std::string& name, const std::string& description) override {
        // The hook is looked up at call time, so a test can set or replace it after the screen
        // exists.
        if (trackContentEvent) trackContentEvent(name, description);
        else DefaultGamePlayServices::TrackContentEvent(name, description);
    }
    bool ShowInterstitial() override {
        return showInterstitial ? showInterstitial() : DefaultGamePlayServices::ShowInterstitial();
    }
    bool OpenDressUpScreen() override {
        if (!openDressUpScreen) return DefaultGamePlayServices::OpenDressUpScreen();
        // The hook returns nothing, so setting it also means reporting that the screen was opened.
        openDressUpScreen();
        return true;
    }
    void FetchAsset(const std::string& key, const std::string& url, std::function<void(bool)> done) override {
        // Ownership of done passes to the hook, which can run it at once, with false to play a
        // failed download, or keep it for later.
        if (fetchAsset) fetchAsset(key, url, std::move(done));
        else DefaultGamePlayServices::FetchAsset(key, url, std::move(done));
    }
    Platform::SpritePtr LoadSprite(const std::string& key) override {
        return loadSprite ? loadSprite(key) : DefaultGamePlayServices::LoadSprite(key);
    }
};

// Steps as the parser would make them.
namespace Steps {
using State = Quillora::GamePlay::GamePlayScreenState;
inline State Narrative(const std::string& text) {
    State s;
    s.sceneHasNarrative = true;
    s.text = text;
    return s;
}
// The one name fills both npcName and the header text, and npc_id is 4 for each of these steps.
inline State Npc(const std::string& name, const std::string& text, const std::string& gender = "female",
                 const std::string& face = "smile") {
    State s;
    s.sceneHasNPC = true;
    s.npcName = name;
    s.npcHeaderText = name;
    s.text = text;
    s.gender = gender;
    s.npcFace = face;
    s.npc_id = 4;
    return s;
}
// Sets exactly one of the two flags: speech by default, thoughts on request.
inline State Me(const std::string& name, const std::string& text, bool thoughts = false) {
    State s;
    (thoughts ? s.sceneHasMeThoughts : s.sceneHasMe) = true;
    s.npcHeaderText = name;
    s.text = text;
    return s;
}
inline State Answers(std::vector<std::string> texts) {
    State s;
    s.sceneHasAnswers = true;
    s.answerTexts = std::make_shared<std::vector<std::string>>(std::move(texts));
    return s;
}
inline State Input(const std::string& placeholder, const std::string& label) {
    State s;
    s.sceneHasInputPanel = true;
    s.sceneInputPanelPlaceholderText = placeholder;
    s.sceneInputPanelLabelText = label;
    return s;
}
}  // namespace Steps

// The shell (canvas, overlays, root) with the gameplay screen on it, opened by the tests.
class GamePlayTest : public AppTest {
protected:
    void SetUp() override {
        // The base goes first, because scene is dereferenced below.
        AppTest::SetUp();
        Quillora::AppShellOptions options;
        options.configJSON = "{}";
        options.pushPlaceholder = false;
        shell = Quillora::AppShell::Build(*scene, options);
        // A fatal failure in SetUp makes gtest skip the test body, so tests can use shell and
        // screen unchecked.
        ASSERT_NE(shell.canvas, nullptr);
        wrapper.now = [] { return Platform::Time::time(); };
        screen = Quillora::GamePlay::GamePlayScreen::Create(shell.canvas, &wrapper, nullptr, nullptr, &services);
        ASSERT_NE(screen, nullptr);
        Frame();
    }

    void TearDown() override { AppTest::TearDown(); }

    void Open(const Quillora::GamePlay::GamePlayScreenState& first) {
        // Must come before OnScreenInit, since the fake session reports its data as loaded
        // straight from StartChapter.
        first.CopyTo(wrapper.initial);
        screen->OnScreenInit({"12", "Chapter 1", "The Letter"});
    }

    // Taps the play area, as the event system would.
    void TapPlayArea() { screen->OnPointerClick({}); }

    Platform::GameObject* Part(const std::string& path) const { return screen->gameObject()->Find(path); }
    // False both for a path that finds nothing and for an inactive object; Part tells the two
    // apart.
    bool Shown(const std::string& path) const {
        auto* go = Part(path);
        return go && go->activeInHierarchy();
    }

    Quillora::AppShellResult shell;
    FakeGameWrapper wrapper;
    FakeGamePlayServices services;
    Quillora::GamePlay::GamePlayScreen* screen = nullptr;
};

}  // namespace QuilloraTest
