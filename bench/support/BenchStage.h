#pragma once

// The gameplay screen's stand-ins for the benchmarks that drive the real screen: a session
// that answers when the benchmark says, and pictures the size of the demo story's.
#include <filesystem>
#include <map>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Texture.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Preferences.h"
#include "shell/AppShell.h"
#include "stage/GameSceneView.h"
#include "stage/GameSceneWeather.h"
#include "story/BaseGameWrapper.h"
#include "story/DefaultGamePlayServices.h"
#include "story/GamePlayScreen.h"

namespace BenchStage {

using Quillora::GamePlay::GamePlayScreenState;

// Keeps each answer's callback until the benchmark delivers the next step.
class ReplyLater : public Quillora::GamePlay::BaseGameWrapper {
public:
    GamePlayScreenState initial;
    AnswerCallback pending;
    bool loading = false;

    void StartChapter(int, DataLoadedCallback, ProgressCallback) override {}
    const GamePlayScreenState& GetInitialGamePlayScreenState() const override { return initial; }
    void SendAnswer(AnswerCallback cb) override { pending = std::move(cb); }
    void SendAnswer(int, AnswerCallback cb) override { pending = std::move(cb); }
    void SendInputString(const std::string&, AnswerCallback cb) override { pending = std::move(cb); }
    float GetConfigNPCScaleFactor() const override { return 1.f; }
    void EnableLoadingPanel(bool v) override { loading = v; }
    void EnableLoadingPanelSplashBackground(bool) override {}
    bool IsLoadingPanelEnabled() const override { return loading; }
    Platform::Color GetColor(int) const override { return Platform::Color::White(); }
};

// Pictures the size of the demo story's: a 1080x1920 place and a 700x1000 character.
inline Platform::SpritePtr Picture(const std::string& key) {
    static std::map<std::string, Platform::SpritePtr> made;
    auto& s = made[key];
    if (!s) {
        const bool place = key.rfind("place", 0) == 0;
        Platform::Bitmap img(place ? 1080 : 700, place ? 1920 : 1000);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                uint8_t* p = img.Row(y) + x * 4;
                p[0] = static_cast<uint8_t>(x + key.size() * 40);
                p[1] = static_cast<uint8_t>(y);
                p[2] = 120;
                p[3] = place || (x > 100 && x < 600) ? 255 : 0;
            }
        s = Platform::Sprite::Create(Platform::Texture::FromImage(std::move(img)));
    }
    return s;
}

// The stand-in services with the pictures made above.
class PictureServices : public Quillora::GamePlay::DefaultGamePlayServices {
public:
    Platform::SpritePtr LoadSprite(const std::string& key) override { return Picture(key); }
};

// A data folder of its own under the temporary folder, the engine started and the real
// gameplay screen built on the shell's canvas, as the game builds it. Null, with `error`
// saying why, when something did not start.
inline Quillora::GamePlay::GamePlayScreen* BuildGamePlay(Platform::Engine& engine, ReplyLater& wrapper,
                                                         Quillora::GamePlay::GamePlayServices& services,
                                                         const std::string& folder, std::string& error) {
    const auto dir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::create_directories(dir);
    Platform::Paths::SetDataDir(dir);
    Platform::Preferences::Instance().Reload(dir / "preferences.json");
    if (!engine.Init()) {
        error = "the engine did not start";
        return nullptr;
    }
    engine.scene().MakeCurrent();
    Quillora::AppShellOptions options;
    options.configJSON = "{}";
    options.pushPlaceholder = false;
    auto shell = Quillora::AppShell::Build(engine.scene(), options);
    auto* view = Quillora::GamePlay::GameSceneView::Create();
    auto* screen = Quillora::GamePlay::GamePlayScreen::Create(
        shell.canvas, &wrapper, view, Quillora::GamePlay::GameSceneWeather::instance.Get(), &services);
    if (!screen) error = "the gameplay screen could not be built";
    return screen;
}

// Opens the chapter at `first` and lets its opening play out.
inline void OpenChapter(Platform::Engine& engine, Quillora::GamePlay::GamePlayScreen& screen, ReplyLater& wrapper,
                        const GamePlayScreenState& first) {
    first.CopyTo(wrapper.initial);
    screen.OnScreenInit({"1", "Chapter 1", "The Letter"});
    engine.AdvanceSeconds(5.0);
}

// Typing done, bubbles up: tap and let the request leave (the wrapper then holds its callback).
inline void TapWhenReady(Platform::Engine& engine, Quillora::GamePlay::GamePlayScreen& screen) {
    for (int i = 0; i < 200 && (!screen.nextEnabled || screen.isTextTyping); ++i) engine.AdvanceSeconds(0.25);
    screen.OnPointerClick({});
    engine.AdvanceSeconds(1.1);
}

}  // namespace BenchStage
