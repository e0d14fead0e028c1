/*
 * Plays scripted story steps on the gameplay screen without a window and saves the rendered frames
 * as PNG files for people to look at. A Rig owns one engine with its fakes, Build puts the screen
 * on it, and RenderAll or RenderReader then answers the screen's requests through the fake wrapper
 * and captures a frame after a fixed wait. Text size, locale and the clocks are shared by the
 * whole process, so they are set again around a run. The checks cover the flow and the writing of
 * the frames; nothing compares pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GamePlayTestSupport.h"
#include "app/LanguageTables.h"
#include "app/LocalizationManager.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenManager.h"
#include "stage/GameSceneView.h"
#include "stage/GameSceneWeather.h"
#include "story/HistoryPanel.h"
#include "story/ReaderSettings.h"

// Stages each kind of bubble on the real stage with the demo story's pictures, in portrait
// and landscape, and writes the frames to <build>/screens/ so they can be looked at.
namespace QuilloraTest {
namespace {

using Quillora::GamePlay::GamePlayScreen;
namespace S = Steps;

// Tries the folders in the order listed and takes the first file that exists, so "harbor" is
// looked for as places/harbor.png before the other two. Returns null when no folder has the key.
// Failures are not cached, so a missing key is searched again on the next call, while a loaded
// sprite stays in the static map and is shared between rigs.
Platform::SpritePtr DemoPicture(const std::string& key) {
    static std::map<std::string, Platform::SpritePtr> cache;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::string root = std::string(QUILLORA_SOURCE_DIR) + "/server/content/art/";
    for (const char* folder : {"places/", "characters/", "pictures/"}) {
        const std::string path = root + folder + key + ".png";
        if (!std::filesystem::exists(path)) continue;
        std::string err;
        auto bitmap = Platform::ImageCodec::DecodeFile(path, &err);
        // A file that exists but does not decode ends the search instead of falling through to the
        // next folder, so the caller gets null.
        if (!bitmap) break;
        return cache[key] = Platform::Sprite::Create(Platform::Texture::FromImage(std::move(*bitmap)));
    }
    return nullptr;
}

// The speaker's name also makes the picture name: "theo" gives "theo_smile". A speaker used here
// therefore needs a matching picture among the demo art to be seen.
S::State WithStage(S::State s, const char* speaker = "mara") {
    s.sceneBackgroundUrl = "harbor";
    s.characters->push_back(S::State::Character::NewStatic(speaker, 4, std::string(speaker) + "_smile"));
    return s;
}

// The name becomes part of the file name as well as the trace, so it has to be unique within the
// table, or a later frame overwrites an earlier one.
struct Shot {
    const char* name;
    S::State state;
};

class GamePlayScreenShots : public AppTest {
protected:
    // The clocks start afresh for each rig (the engine's frame loop reads them).
    struct Clocks {
        Clocks() {
            Platform::Scheduler::Instance().Reset();
            Platform::TweenManager::Instance().Reset();
            Platform::Time::Reset();
        }
    };
    // Members are built in the order they are declared, so clocks has to stay ahead of engine: the
    // shared scheduler, tweens and time are reset before the engine is constructed. The screen
    // pointer is null until Build has succeeded.
    struct Rig {
        Rig(int width, int height)
            : engine{Platform::EngineOptions{.headless = true, .virtualTime = true, .width = width, .height = height}} {
        }
        Clocks clocks;
        Platform::Engine engine;
        FakeGamePlayServices services;
        FakeGameWrapper wrapper;
        GamePlayScreen* screen = nullptr;
    };

    // The real gameplay screen on the shell's canvas, with the demo story's pictures and every
    // asset there at once; in `lang` when given (set before the screen is built).
    static void Build(Rig& rig, const std::string& lang = "") {
        // A failed ASSERT leaves Build alone, not its caller. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE, as they would otherwise go on with a null screen.
        ASSERT_TRUE(rig.engine.Init().ok());
        rig.engine.scene().MakeCurrent();
        Quillora::AppShellOptions options;
        options.configJSON = "{}";
        options.pushPlaceholder = false;
        auto shell = Quillora::AppShell::Build(rig.engine.scene(), options);
        ASSERT_TRUE(shell.canvas);
        // The code has to be set before the dictionary is loaded. An empty lang leaves the current
        // locale as it is, which is why RenderReader puts en-US back when it is done.
        if (!lang.empty()) {
            Quillora::Localization::LanguageTables::SetLocaleCode(lang);
            Quillora::Localization::LocalizationManager::Instance().LoadDictionary();
        }
        rig.services.loadSprite = DemoPicture;
        // The callback is run inside the call itself, so the screen sees its assets as fetched
        // without a frame passing.
        rig.services.fetchAsset = [](const std::string&, const std::string&, std::function<void(bool)> done) {
            done(true);
        };
        auto* view = Quillora::GamePlay::GameSceneView::Create();
        ASSERT_TRUE(view);
        rig.screen = GamePlayScreen::Create(shell.canvas, &rig.wrapper, view,
                                            Quillora::GamePlay::GameSceneWeather::instance.Get(), &rig.services);
        ASSERT_TRUE(rig.screen);
    }

    // One rig serves the whole table. For each shot the screen opens on a lead step, a tap asks
    // for the next step, the shot's state is the reply, and the frame is taken once the bubble has
    // settled.
    void RenderAll(int width, int height, const char* orientation) {
        Rig rig(width, height);
        ASSERT_NO_FATAL_FAILURE(Build(rig));
        Platform::Engine& engine = rig.engine;
        FakeGameWrapper& wrapper = rig.wrapper;
        GamePlayScreen* screen = rig.screen;
        std::string err;

        S::State picture = WithStage(S::Narrative("Inside the envelope, an old photograph."));
        picture.events_hasImage = true;
        picture.events_imageUrl = "photo";
        // The voice call uses Theo's picture rather than the default speaker's, so that the figure
        // on the stage matches the name on the bubble.
        S::State voice =
            WithStage(S::Npc("Theo", "Can you hear me? I'm calling from the lighthouse.", "male", "voice"), "theo");
        S::State input = WithStage(S::Input("Ava", "What is your name?"));
        const Shot shots[] = {
            {"narrative", WithStage(S::Narrative("The fog rolled in over the harbour as the last ferry left."))},
            {"npc", WithStage(S::Npc("Mara", "You came back! I wasn't sure you'd get my letter in time."))},
            {"npc-voice", voice},
            {"me", WithStage(S::Me("Ava", "Of course I came. You said it was urgent."))},
            {"thoughts", WithStage(S::Me("Ava", "Something in her voice tells me she is hiding something.", true))},
            {"answers", WithStage(S::Answers({"Ask about the letter", "Hug her", "Stay quiet and listen"}))},
            {"answers-8", WithStage(S::Answers({"North", "South", "East", "West", "Up the hill", "Down to the docks",
                                                "Back home", "Wait here"}))},
            {"input", input},
            {"event-image", picture},
        };
        const auto dir = std::filesystem::path(QUILLORA_BINARY_DIR) / "screens";
        std::filesystem::create_directories(dir);
        const S::State lead = WithStage(S::Narrative("..."));
        for (const auto& shot : shots) {
            SCOPED_TRACE(shot.name);
            // Each shot follows a step on the same stage, as in play: the stage is settled and
            // the previous bubble fades out first.
            lead.CopyTo(wrapper.initial);
            // Without this the requests of earlier shots would still be counted, and the check for
            // exactly one request below would fail from the second shot on.
            wrapper.requests.clear();
            wrapper.loading = false;
            screen->OnScreenInit({"12", "Chapter 1", "The Letter"});
            engine.AdvanceSeconds(4.0);
            screen->OnPointerClick({});
            engine.AdvanceSeconds(0.1);
            // One request shows that the tap went on to the next step, and it is the one that
            // Reply answers. With none there would be nothing to answer, so the run stops here.
            ASSERT_EQ(wrapper.requests.size(), 1u);
            wrapper.Reply(shot.state);
            // Past the bubble fades and the typing; the picture's ribbon is down from 1 s to 3 s.
            engine.AdvanceSeconds(shot.state.events_hasImage ? 1.6 : 3.0);
            // For example, "npc-voice" in portrait gives gameplay-npc-voice-portrait.png.
            const auto file = dir / (std::string("gameplay-") + shot.name + "-" + orientation + ".png");
            auto written = engine.Screenshot(file.string());
            ASSERT_TRUE(written) << written.error();
            // Reading the file back proves that a whole picture was written, which the success of
            // Screenshot alone would not show.
            auto img = Platform::ImageCodec::DecodeFile(file.string(), &err);
            ASSERT_TRUE(img) << err;
            EXPECT_EQ(img->width, width);
            screen->OnScreenClose();
        }
    }
};

// The reader's history after a stretch of lines, and the last line at each text size, in the
// story's own language, so that long lines, other scripts and the largest size can be looked at.
// Written to $QUILLORA_SHOTS_DIR/<lang>/<w>x<h>/ (default <build>/shots/reader).
class ReaderShots : public GamePlayScreenShots {
protected:
    // The first line opens the screen and the others come as replies, so lines must not be empty.
    // The history is captured after the last line, then that same line is captured again at each
    // text size.
    void RenderReader(int width, int height, const std::string& lang, const std::vector<S::State>& lines) {
        Rig rig(width, height);
        ASSERT_NO_FATAL_FAILURE(Build(rig, lang));
        Platform::Engine& engine = rig.engine;
        FakeGameWrapper& wrapper = rig.wrapper;
        GamePlayScreen* screen = rig.screen;
        const char* env = std::getenv("QUILLORA_SHOTS_DIR");
        const auto dir =
            (env ? std::filesystem::path(env) : std::filesystem::path(QUILLORA_BINARY_DIR) / "shots" / "reader") /
            lang / (std::to_string(width) + "x" + std::to_string(height));
        std::filesystem::create_directories(dir);
        // The ASSERT returns from the lambda, not from RenderReader: a frame that cannot be
        // written fails the test, but the remaining frames are still attempted.
        const auto shot = [&](const std::string& name) {
            auto written = engine.Screenshot((dir / (name + ".png")).string());
            ASSERT_TRUE(written) << written.error();
        };
        Quillora::GamePlay::ReaderSettings::SetTextSizeStep(Quillora::GamePlay::ReaderSettings::NORMAL);
        lines.front().CopyTo(wrapper.initial);
        screen->OnScreenInit({"12", "Chapter 1", "The Letter"});
        engine.AdvanceSeconds(4.0);
        for (size_t i = 1; i < lines.size(); ++i) {
            // A tap goes on; a line still typing or a bubble still leaving takes another.
            for (int tap = 0; tap < 5 && (wrapper.requests.empty() || !wrapper.requests.back().reply); ++tap) {
                // At most five taps half a second apart, so 2.5 s in all. The loop ends early as
                // soon as the newest request has a reply waiting to be called.
                screen->OnPointerClick({});
                engine.AdvanceSeconds(0.5);
            }
            wrapper.Reply(lines[i]);
            engine.AdvanceSeconds(3.0);
        }
        screen->HistoryClickEvent();
        engine.AdvanceSeconds(1.0);
        ASSERT_TRUE(screen->HistoryOpen());
        shot("test-history");
        // The panel has to be gone before the size frames, which are meant to show the bubble on
        // the stage.
        screen->historyPanel->Close();
        engine.AdvanceSeconds(1.0);
        for (int size = 0; size < Quillora::GamePlay::ReaderSettings::TEXT_SIZES; ++size) {
            // Storing the step does not by itself restyle the open screen; ApplyReaderSettings
            // carries it over, and the half second gives the layout time to follow.
            Quillora::GamePlay::ReaderSettings::SetTextSizeStep(size);
            screen->ApplyReaderSettings();
            engine.AdvanceSeconds(0.5);
            shot("test-step-size-" + std::to_string(size));
        }
        Quillora::GamePlay::ReaderSettings::SetTextSizeStep(Quillora::GamePlay::ReaderSettings::NORMAL);
        Quillora::Localization::LanguageTables::SetLocaleCode("en-US");
        screen->OnScreenClose();
    }
};

TEST_F(ReaderShots, HistoryAndEveryTextSizeInThreeShapesAndLanguages) {
    // Having the variable set is enough, whatever its value. The skip comes before a rig is built,
    // so a normal run costs next to nothing.
    if (!std::getenv("QUILLORA_SCREENSHOTS")) GTEST_SKIP() << "set QUILLORA_SCREENSHOTS=1 to write the frames";
    // The same short scene in each language: narration, both speakers, a thought, a long line.
    const std::map<std::string, std::vector<std::string>> text = {
        {"en-US",
         {"The ferry leaves you on a wet quay.", "You must be the new keeper. I'm Mara.", "Hello, Mara. Where is he?",
          "Nobody knows. He went out to the lighthouse a week ago and never came back.",
          "A missing keeper, and a lamp that must not go out.",
          "The fog rolled in over the harbour as the last ferry left, and nobody on the quay said a word until "
          "the lights of the boat were gone behind the point."}},
        {"ja-JP",
         {"フェリーはあなたを濡れた波止場に降ろしていった。", "あなたが新しい灯台守ね。私はマーラ。",
          "こんにちは、マーラ。おじさんはどこ？", "誰にもわからないの。一週間前に灯台へ行ったきり、戻ってこなかった。",
          "消えた灯台守と、消してはならないランプ。",
          "最後のフェリーが出ると港に霧が流れ込み、船の灯りが岬の向こうに消えるまで、波止場の誰もひと言も話さなかった"
          "。"}},
        {"ru-RU",
         {"Паром оставляет вас на мокрой пристани.", "Вы, должно быть, новый смотритель. Я Мара.",
          "Здравствуйте, Мара. Где он?", "Никто не знает. Неделю назад он ушёл к маяку и так и не вернулся.",
          "Пропавший смотритель и лампа, которая не должна погаснуть.",
          "Когда ушёл последний паром, над гаванью поплыл туман, и никто на пристани не сказал ни слова, пока "
          "огни парома не скрылись за мысом."}},
    };
    for (const auto& [lang, l] : text) {
        // Indexes 0 to 5 are used without a check, so a language added to the table needs six
        // lines in the same order.
        std::vector<S::State> lines = {WithStage(S::Narrative(l[0])), WithStage(S::Npc("Mara", l[1])),
                                       WithStage(S::Me("Ava", l[2])), WithStage(S::Npc("Mara", l[3])),
                                       WithStage(S::Me("Ava", l[4], true))};
        // Twice over, so that the history scrolls.
        for (int i = 0; i < 5; ++i) lines.push_back(lines[i]);
        // The long line goes last because the last line is the one left on the stage for the text
        // size frames.
        lines.push_back(WithStage(S::Npc("Mara", l[5])));
        for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1080, 2400}, std::pair{1280, 720}}) {
            SCOPED_TRACE(lang + " " + std::to_string(w) + "x" + std::to_string(h));
            RenderReader(w, h, lang, lines);
        }
    }
}

// Software rendering of some thousand full-size frames takes a while, so the frames are
// made on request: QUILLORA_SCREENSHOTS=1 quillora_story_tests --gtest_filter='GamePlayScreenShots*'
TEST_F(GamePlayScreenShots, EveryBubbleKindPortraitAndLandscape) {
    if (!std::getenv("QUILLORA_SCREENSHOTS")) GTEST_SKIP() << "set QUILLORA_SCREENSHOTS=1 to write the frames";
    // The orientation is part of the file name, so the second call adds its nine frames beside the
    // first nine instead of replacing them.
    RenderAll(720, 1280, "portrait");
    RenderAll(1280, 720, "landscape");
}

}  // namespace
}  // namespace QuilloraTest
