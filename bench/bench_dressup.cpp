// The dress-up shop on the headless engine against the real reference server on loopback:
// opening the shop with a warm cache until its first interactive frame (aim: 100 ms on two
// cores), and changing a worn item until the next frame (aim: 4 ms).
// Run on two cores: taskset -c 0,1 ./bench_dressup
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "app/BackStackManager.h"
#include "app/GameManager.h"
#include "app/LoginResponse.h"
#include "cache/AssetCache.h"
#include "dressup/DressUpScreen.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameComposer.h"
#include "platform/http/HttpClient.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Preferences.h"
#include "shell/AppShell.h"

namespace {

using Assets::Scripts::DressUp::DressUpScreen;

struct ShopRig {
    ChildProcess server;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quillora-bench-dressup-" + std::to_string(::getpid()));
    std::unique_ptr<Platform::Engine> engine;
    DressUpScreen* screen = nullptr;
    bool ok = false;

    ShopRig() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
#ifndef QUILLORA_SERVER_BIN
        return;
#else
        const auto content = std::filesystem::path(__FILE__).parent_path().parent_path() / "server" / "content";
        if (!server.Start({QUILLORA_SERVER_BIN, "--port", "0", "--db", (dir / "server.db").string(), "--content",
                           content.string()}))
            return;
#endif
        std::optional<std::string> line;
        while ((line = server.ReadLine(20)) && line->rfind("listening on ", 0) != 0) {}
        if (!line) return;
        engine = std::make_unique<Platform::Engine>(
            Platform::EngineOptions{.headless = true, .virtualTime = true, .width = 720, .height = 1280});
        Platform::Paths::SetDataDir(dir / "client");
        Platform::Preferences::Instance().Reload(dir / "client" / "preferences.json");
        if (!engine->Init()) return;
        Quillora::AppShellOptions o;
        o.configJSON = R"({"gameApi":")" + line->substr(13) + R"(","domain":"quillora"})";
        // The shop opens over the first screen, as it opens over home or gameplay.
        auto built = Quillora::AppShell::Build(engine->scene(), o);
        if (!built.ok) return;
        engine->StepFrame(1.0 / 60);
        Quillora::Helpers::AssetCache::Create(nullptr);
        screen = DressUpScreen::Create(built.canvas, -1, built.canvas);
        if (!screen || !SignIn()) return;
        // Warm the cache: every category page once, so every picture is on disk and in memory.
        Open();
        for (int i = 0; i < static_cast<int>(screen->outfit.Bodies().size()); ++i)
            Show([&] { screen->OnCategoryBodyClick(i); });
        for (int i = 0; i < static_cast<int>(screen->outfit.Clothes().size()); ++i)
            Show([&] { screen->OnCategoryClothClick(i); });
        Close();
        ok = true;
    }
    ~ShopRig() {
        Platform::HttpClient::Instance().Shutdown();
        server.Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    bool Pump(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine->StepFrame(1.0 / 60);
            if (Platform::HttpClient::Instance().InFlight() > 0) std::this_thread::yield();
        }
        return true;
    }
    bool Idle() {
        return Platform::HttpClient::Instance().InFlight() == 0 && Platform::MainThreadQueue::Instance().Pending() == 0;
    }
    bool SignIn() {
        bool done = false;
        auto* gm = Quillora::GameManager::Instance.Get();
        auto request = std::make_shared<Quillora::Api::CSRequestHelper>(
            Quillora::Api::RestApi::getAPI_LoginGuest("bench-ad", "bench-udid", "bench-device", ""), "POST");
        Quillora::Api::ClientServerManager::SendServerCall(
            request, Quillora::Api::ClientServerManager::TextCallback([&](const std::string& text) {
                Quillora::LoginResponse::RootObject login;
                if (Quillora::Api::ClientServerManager::ParseResponse(text, login))
                    done = gm->gameData->SetLoggedState(login);
            }),
            true, false);
        return Pump([&] { return done; });
    }
    // Headless frames are only composed; a phone also draws every frame that changed, so the
    // measured paths draw them too.
    Platform::DrawList last, list;
    void Frame() {
        engine->StepFrame(1.0 / 60);
        Platform::FrameComposer::Compose(engine->scene(), engine->screenSize(), list);
        if (!(list == last)) {
            engine->renderer()->Render(list);
            std::swap(list, last);
        }
    }
    int frames = 0;
    bool Open() {
        Quillora::BackStackManager::Instance().PushScene(screen, true);
        frames = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!screen->isDataLoaded && std::chrono::steady_clock::now() < deadline) {
            Frame();
            ++frames;
        }
        Frame();
        return screen->isDataLoaded;
    }
    void Show(const std::function<void()>& select) {
        select();
        Pump([&] { return Idle(); });
        engine->StepFrame(1.0 / 60);
    }
    void Close() {
        screen->CloseClickEvent();
        Pump([&] { return Idle(); });
        for (int i = 0; i < 30; ++i) engine->StepFrame(1.0 / 60);
    }
};

ShopRig& Rig() {
    static ShopRig rig;
    return rig;
}

// From the tap that opens the shop to the first frame in which it takes taps (the shop's
// fixed 0.3 s pause runs on the virtual clock, so only its frames count).
void BM_OpenShopWarmCache(benchmark::State& state) {
    auto& rig = Rig();
    if (!rig.ok) {
        state.SkipWithError("the shop rig could not start");
        return;
    }
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool loaded = rig.Open();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (!loaded) state.SkipWithError("the shop did not load");
        state.counters["frames"] = rig.frames;
        state.PauseTiming();
        rig.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenShopWarmCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Putting on an owned item (the avatar's layers rebuilt, the cards refreshed) and drawing the
// next frame.
void BM_ChangeItemToNextFrame(benchmark::State& state) {
    auto& rig = Rig();
    if (!rig.ok || !rig.Open()) {
        state.SkipWithError("the shop rig could not start");
        return;
    }
    auto* screen = rig.screen;
    screen->OnCategoryBodyClick(0);  // skins: four free items
    rig.Pump([&] { return rig.Idle(); });
    std::vector<int> skins;
    const auto& items = screen->outfit.Items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].item_category_id == screen->current_category_id) skins.push_back(static_cast<int>(i));
    // Buy them all first (free), so every tap below is a plain change.
    for (int index : skins) {
        screen->OnItemClick(index);
        rig.Pump([&] { return rig.Idle(); });
    }
    rig.engine->StepFrame(1.0 / 60);
    size_t next = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        screen->OnItemClick(skins[next++ % skins.size()]);
        rig.Frame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    rig.Close();
}
BENCHMARK(BM_ChangeItemToNextFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
