/*
 * Test doubles for the story screens: a chapter session that stays still until the test calls its
 * stored callbacks, a loopback server with answers looked up by path ending, and a screen that
 * notes the parameters of every opening. The server doubles as a request log, so a test first
 * scripts the routes, then lets the code under test run, and finally reads back what was sent. Its
 * script is shared between the test's thread and the server's handlers, hence the mutex around
 * both maps.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "app/CustomScreen.h"
#include "app/ScreenCanvas.h"
#include "app/Utils.h"
#include "shell/AppShell.h"
#include "story/BaseGameWrapper.h"

namespace QuilloraTest {

// A chapter session that the test drives by hand: it records the start and hands out the
// callbacks so the test decides when pictures progress and when the first step is ready.
class FakeWrapper : public Quillora::GamePlay::BaseGameWrapper {
public:
    std::vector<int> started;
    DataLoadedCallback onDataLoaded;
    ProgressCallback onProgress;
    Quillora::GamePlay::GamePlayScreenState initial;
    bool loadingShown = false;

    void StartChapter(int chapterId, DataLoadedCallback loaded, ProgressCallback progress) override {
        started.push_back(chapterId);
        // Neither callback is called here, so the chapter stays loading until the test invokes
        // them. A second start replaces both callbacks, while the list of ids keeps growing.
        onDataLoaded = std::move(loaded);
        onProgress = std::move(progress);
    }
    const Quillora::GamePlay::GamePlayScreenState& GetInitialGamePlayScreenState() const override { return initial; }
    // The callback is discarded, so an answer given through this fake never completes.
    void SendAnswer(AnswerCallback) override {}
    void SendAnswer(int, AnswerCallback) override {}
    void SendInputString(const std::string&, AnswerCallback) override {}
    float GetConfigNPCScaleFactor() const override { return 1.f; }
    void EnableLoadingPanel(bool visible) override { loadingShown = visible; }
    void EnableLoadingPanelSplashBackground(bool) override {}
    bool IsLoadingPanelEnabled() const override { return loadingShown; }
    Platform::Color GetColor(int code) const override {
        switch (code) {
            case 1:
                return Quillora::Helpers::Utils::Color("#FEA005");
            case 2:
                return Quillora::Helpers::Utils::Color("#03A9F4");
            case 3:
                return Quillora::Helpers::Utils::Color("#E83687");
            default:
                return Platform::Color::White();
        }
    }
};

// A game server on 127.0.0.1 that answers each path (without query) with a scripted JSON
// body, matched against the end of the path, and records the requests.
class ScriptedServer {
public:
    struct Seen {
        std::string method, target, authorization, idempotencyKey;
    };

    // Error reports are not kept apart, so they go through the scripted routes and show up among
    // the requests too.
    ScriptedServer() : server_(/*reportsApart=*/false) {
        server_.SetAnswer([this](const httplib::Request& req, httplib::Response& res, int) {
            // An unmatched path gets this body with no HTTP error status set, so the client has to
            // notice the failure in the JSON.
            std::string body = R"({"errors":["no such route"],"status":"error"})";
            bool drop = false;
            {
                std::lock_guard lock(mutex_);
                // The loop does not stop at a match, so the last matching suffix in map order
                // wins, not the longest. With "/a/b" and "/b" scripted, a request for "/x/a/b"
                // gets the body of "/b".
                for (const auto& [suffix, answer] : answers_)
                    if (req.path.size() >= suffix.size() &&
                        req.path.compare(req.path.size() - suffix.size(), suffix.size(), suffix) == 0) {
                        body = answer;
                        // Counted per scripted suffix: after a count of 2, two matching requests
                        // lose their answer and the third gets the body.
                        if (int& left = drops_[suffix]; left > 0) {
                            --left;
                            drop = true;
                        }
                    }
            }
            if (drop) DropAnswer(res);
            else res.set_content(body, "application/json");
        });
    }

    // `pathSuffix` is matched against the end of the request path.
    void Answer(const std::string& pathSuffix, std::string body) {
        std::lock_guard lock(mutex_);
        answers_[pathSuffix] = std::move(body);
    }
    // The next `count` answers of that route are lost on the way (the request was handled).
    void DropNext(const std::string& pathSuffix, int count = 1) {
        std::lock_guard lock(mutex_);
        // Replaces what is left of an earlier count instead of adding to it. It takes effect only
        // for a suffix that also has an answer, because the handler looks up drops while walking
        // the answers.
        drops_[pathSuffix] = count;
    }
    std::string Address() const { return server_.Address(); }
    // Dropped requests are listed as well, since the server records a request before answering it.
    // A missing header reads as an empty string.
    std::vector<Seen> Requests() const {
        std::vector<Seen> out;
        for (const auto& r : server_.Requests())
            out.push_back({r.method, r.query.empty() ? r.path : r.path + "?" + r.query, r.Header("Authorization"),
                           r.Header("Idempotency-Key")});
        return out;
    }

private:
    LoopbackServer server_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> answers_;
    std::map<std::string, int> drops_;
};

class RecordingScreen : public Platform::ComponentT<RecordingScreen, Quillora::CustomScreen> {
public:
    std::vector<std::vector<std::string>> opened;
    void OnScreenInit(const std::vector<std::string>& p) override {
        // Recorded before the base class runs, so the opening is already noted while the base
        // handles it.
        opened.push_back(p);
        CustomScreen::OnScreenInit(p);
    }
    static RecordingScreen* Make(Platform::GameObject* canvas, const std::string& name) {
        auto go = std::make_unique<Platform::GameObject>(name);
        go->transform.Stretch();
        // The raw pointer is taken before ownership moves to the canvas; moving the unique_ptr
        // leaves the object in place, so the pointer holds for as long as that object lives. The
        // screen starts inactive.
        auto* s = go->AddComponent<RecordingScreen>();
        Quillora::ScreenCanvas::AddScreen(canvas, std::move(go))->SetActive(false);
        return s;
    }
};

}  // namespace QuilloraTest
