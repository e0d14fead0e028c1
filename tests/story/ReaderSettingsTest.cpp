/*
 * Checks that the reader's settings reach the gameplay screen and the panels around it: typing
 * speed, auto-advance, text size, reading aloud, sound captions and reduced motion. A test stores
 * a setting, opens a step or applies the settings to the open screen, steps the clock by frames
 * and reads the state of the parts. Settings, locale and speech synth are shared by the process,
 * so the order of setting, opening and restoring matters. The last test runs a table of panel
 * animations and compares positions from frame to frame.
 */
#include "story/ReaderSettings.h"

#include <gtest/gtest.h>

#include "GamePlayTestSupport.h"
#include "app/BackStackManager.h"
#include "app/LanguageTables.h"
#include "platform/audio/SpeechSynth.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/GameOptionsScreen.h"
#include "settings/SettingsInstall.h"
#include "stage/ReducedMotion.h"
#include "stage/ScreenTransition.h"
#include "story/ChapterTitleScreen.h"
#include "story/GamePlayPhoneCall.h"
#include "story/GamePlayPhoneSMS.h"
#include "story/TextTypewriterEffect.h"

namespace QuilloraTest {
namespace {

using Quillora::GamePlay::ReaderSettings;
namespace S = Steps;

std::string GamePlayScreenCaption(const std::string& url) {
    return Quillora::GamePlay::GamePlayScreen::SoundCaption(url);
}

class ReaderSettingsTest : public GamePlayTest {
protected:
    // Seconds the narrative line takes to type out after it starts.
    double TypingTime(const std::string& text) {
        // The clock is read after Open, and one frame is run before the flag is looked at, so that
        // typing has a chance to begin. Instant text therefore measures about one frame rather
        // than zero. The 60 s cap turns a line that does not finish into a failed comparison
        // instead of an endless loop.
        Open(S::Narrative(text));
        const double start = clock.Now();
        Frame();
        while (screen->isTextTyping && clock.Now() - start < 60.0) Frame();
        return clock.Now() - start;
    }
};

// The expected times follow from the interval per character: 100 characters in 6.0 s is 0.06 s
// each, 3.0 s is 0.03 s and 1.2 s is 0.012 s. The last step has no interval, so the line is there
// at once.
TEST_F(ReaderSettingsTest, TheStoredTextSpeedDrivesTheTypewriterAtOnce) {
    auto& prefs = Platform::Preferences::Instance();
    const std::string line(100, 'x');
    // Table: the stored step, and the typing time of 100 characters (a few frames of slack).
    const struct {
        int step;
        double seconds;
    } cases[] = {{0, 6.0}, {1, 3.0}, {2, 1.2}, {3, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        prefs.SetInt(ReaderSettings::KEY_TEXT_SPEED, c.step);
        const double took = TypingTime(line);
        // The slack of 0.15 s is about nine frames at 60 a second. It also covers the one frame
        // that TypingTime spends on instant text.
        EXPECT_NEAR(took, c.seconds, 0.15);
        // The line was typed in the narrative bubble, but the interval is read from the NPC
        // bubble, which shows that the speed reaches bubbles that are not in use.
        EXPECT_FLOAT_EQ(screen->parts.npc.typewriter->CharacterInterval(), ReaderSettings::CharacterInterval(c.step));
    }
    // Applied at once, not at the next chapter: instant mid-chapter shows the next line whole.
    prefs.SetInt(ReaderSettings::KEY_TEXT_SPEED, 0);
    // The screen is opened at the slowest speed on purpose: the switch to instant then has to come
    // from ApplyReaderSettings, not from opening.
    Open(S::Narrative(line));
    prefs.SetInt(ReaderSettings::KEY_TEXT_SPEED, ReaderSettings::TEXT_SPEED_INSTANT);
    screen->ApplyReaderSettings();
    screen->parts.narrative.typewriter->TypeText(line);
    EXPECT_FALSE(screen->parts.narrative.typewriter->IsTyping());

    // An unknown stored value falls back inside the range.
    prefs.SetInt(ReaderSettings::KEY_TEXT_SPEED, 42);
    // Steps count from 0, so the highest valid one is TEXT_SPEEDS - 1, and 42 is read as that. The
    // stored number itself is not what is checked.
    EXPECT_EQ(ReaderSettings::TextSpeedStep(), ReaderSettings::TEXT_SPEEDS - 1);
}

TEST_F(ReaderSettingsTest, TheStoredAutoAdvanceSwitchAndSpeedReachTheScreenAndATapClearsIt) {
    auto& prefs = Platform::Preferences::Instance();
    // Both values are stored before Open, since this test checks that opening a step picks them up
    // without a call to ApplyReaderSettings.
    prefs.SetInt(ReaderSettings::KEY_AUTO_ADVANCE, 1);
    prefs.SetInt(ReaderSettings::KEY_AUTO_ADVANCE_SPEED, 2);
    Open(S::Narrative("Hello."));
    EXPECT_TRUE(screen->autoAdvance.Enabled());
    EXPECT_FLOAT_EQ(screen->autoAdvance.Speed(), ReaderSettings::AutoAdvanceSpeed());
    EXPECT_GT(ReaderSettings::AutoAdvanceSpeed(), 1.f);
    Advance(0.5);
    TapPlayArea();
    EXPECT_FALSE(screen->autoAdvance.Enabled());
    // The default of -1 tells a stored 0 from a key that is absent, so this proves that the tap
    // wrote the switch back and did not just stop the running screen.
    EXPECT_EQ(prefs.GetInt(ReaderSettings::KEY_AUTO_ADVANCE, -1), 0) << "off until switched on again";
}

// Every bubble kind at every text size, on a tall phone, a common phone and a landscape
// screen: the bubble reflows to the size and stays whole on the screen.
TEST_F(ReaderSettingsTest, EveryTextSizeKeepsEveryBubbleInsideTheScreen) {
    const std::string longLine =
        "The fog rolled in over the harbour as the last ferry left, and nobody on the quay said a word "
        "until the lights of the boat were gone behind the point.";
    const S::State steps[] = {S::Narrative(longLine), S::Npc("Mara", longLine), S::Me("Ava", longLine),
                              S::Me("Ava", longLine, true)};
    // The canvas is laid out by hand at these sizes, so one screen object serves for all three
    // shapes. With four steps that makes 12 combinations per text size.
    const Platform::Vector2 screens[] = {{720, 1280}, {1080, 2400}, {1280, 720}};
    auto* canvas = shell.canvas->GetComponent<Platform::Canvas>();
    ASSERT_NE(canvas, nullptr);
    for (int size = 0; size < ReaderSettings::TEXT_SIZES; ++size) {
        ReaderSettings::SetTextSizeStep(size);
        for (const auto& screenSize : screens)
            for (const auto& step : steps) {
                SCOPED_TRACE("size " + std::to_string(size) + " at " + std::to_string(int(screenSize.x)) + "x" +
                             std::to_string(int(screenSize.y)));
                Open(step);
                Advance(3.0);
                // Layout, a frame for the fitters to see the new width, layout again.
                canvas->Layout(screenSize);
                Frame();
                canvas->Layout(screenSize);
                // Thoughts is what remains when none of the three flags is set. A new kind of step
                // in the table needs its own branch here, or the wrong bubble would be measured.
                const auto& b = step.sceneHasNarrative ? screen->parts.narrative
                                : step.sceneHasNPC     ? screen->parts.npc
                                : step.sceneHasMe      ? screen->parts.me
                                                       : screen->parts.thoughts;
                ASSERT_TRUE(b.panel && b.panel->activeInHierarchy());
                // The sizer measures the bubble with its own font size, so the text must be drawn
                // at the same one for the two to fit.
                EXPECT_FLOAT_EQ(b.text->fontSize, b.sizer->fontSize);
                // The rectangle is in screen units from the second layout. The right and bottom
                // edges get half a unit for rounding, while the left and top edges must not be
                // below zero.
                const Platform::Rect r = b.panel->Find("Bubble")->transform.screenRect;
                EXPECT_GT(r.height, 0.f);
                EXPECT_GE(r.x, 0.f);
                EXPECT_GE(r.y, 0.f);
                EXPECT_LE(r.x + r.width, screenSize.x + 0.5f);
                EXPECT_LE(r.y + r.height, screenSize.y + 0.5f);
                const Platform::Rect t = b.text->transform().screenRect;
                EXPECT_LE(t.x + t.width, r.x + r.width + 0.5f) << "the text stays in its bubble";
            }
    }
    // A larger size makes a larger font at once, from the layout's own size.
    ReaderSettings::SetTextSizeStep(ReaderSettings::NORMAL);
    screen->ApplyReaderSettings();
    // Taken at NORMAL as the base for the comparison below, which holds only when the factor for
    // NORMAL is 1.
    const float normal = screen->parts.narrative.text->fontSize;
    ReaderSettings::SetTextSizeStep(3);
    screen->ApplyReaderSettings();
    EXPECT_FLOAT_EQ(screen->parts.narrative.text->fontSize, normal * ReaderSettings::TextSizeFactor(3));
    EXPECT_EQ(Platform::Preferences::Instance().GetInt(ReaderSettings::KEY_TEXT_SIZE, -1), 3);
}

// Real synthesis into a buffer: English and French lines both give speech in their own voice.
TEST(ReadAloudSpeech, EspeakSpeaksEnglishAndFrenchIntoABuffer) {
    const struct {
        const char* text;
        const char* language;
        const char* voice;
    } cases[] = {{"Mara: Which door?", "en-US", "en"}, {"Mara : Quelle porte ?", "fr-FR", "fr"}};
    for (const auto& c : cases) {
        // This needs no screen or fixture, as the call returns the samples directly instead of
        // playing them.
        auto pcm = Platform::SpeechSynth::SynthesizeWithEspeak(c.text, c.language);
        ASSERT_TRUE(pcm) << pcm.error();
        EXPECT_EQ(pcm->voice, c.voice);
        EXPECT_GT(pcm->sampleRate, 0);
        // Half a second at least, and not all silence.
        EXPECT_GT(pcm->samples.size(), static_cast<size_t>(pcm->sampleRate / 2)) << c.language;
        int loudest = 0;
        // Widened to int first, because the lowest 16-bit value, -32768, has no positive
        // counterpart in 16 bits.
        for (int16_t v : pcm->samples) loudest = std::max(loudest, std::abs(int(v)));
        EXPECT_GT(loudest, 1000) << c.language;
        // A plain PCM WAV header takes 44 bytes, and each 16-bit sample takes two: 1000 samples
        // make 2044 bytes.
        EXPECT_EQ(pcm->ToWav().size(), 44 + pcm->samples.size() * 2);
    }
    // The region is kept in lower case for Brazilian Portuguese but dropped for Japanese, so the
    // voice is not simply the first part of the code.
    EXPECT_EQ(Platform::SpeechSynth::VoiceFor("pt-BR"), "pt-br");
    EXPECT_EQ(Platform::SpeechSynth::VoiceFor("ja-JP"), "ja");
}

TEST_F(ReaderSettingsTest, ReadAloudSaysEachLineWithItsSpeakerInTheGamesLanguageAndStopsOnATap) {
    auto recorder = std::make_unique<Platform::RecordingSpeechSynth>();
    // Install takes over the recorder, so a plain pointer is kept to read what was said. It must
    // not be used after the synth is replaced at the end of the test.
    auto* said = recorder.get();
    Platform::SpeechSynth::Install(std::move(recorder));
    EXPECT_FALSE(ReaderSettings::ReadAloud()) << "off by default";
    S::Narrative("Silence.").CopyTo(wrapper.initial);
    Quillora::BackStackManager::Instance().PushScene(screen, true, {"12", "Chapter 1", "The Letter"});
    Advance(3.0);
    EXPECT_TRUE(said->said.empty());

    // V turns it on; the next lines are said as they appear.
    Frame(1.0 / 60.0, false, Platform::KeyCode::V);
    EXPECT_TRUE(ReaderSettings::ReadAloud());
    // The language changes after reading aloud was switched on, so the next line shows that it is
    // looked up when a line is said, not when the switch is turned.
    Quillora::Localization::LanguageTables::SetLocaleCode("fr-FR");
    TapPlayArea();
    Advance(1.0);
    wrapper.Reply(S::Npc("Mara", "Quelle porte ?"));
    Advance(3.0);
    // A count of one also shows that switching on did not go back and read "Silence.", which was
    // already on the screen.
    ASSERT_EQ(said->said.size(), 1u);
    // Speaker and line are joined with a colon and a space, the same way in each language. The
    // narrative line further down has no speaker and is said without a prefix.
    EXPECT_EQ(said->said[0], (Platform::SpeechSynth::Said{"Mara: Quelle porte ?", "fr-FR", "fr"}));
    EXPECT_TRUE(said->Speaking());
    TapPlayArea();
    EXPECT_FALSE(said->Speaking()) << "going on stops the voice";
    Advance(1.0);
    wrapper.Reply(S::Narrative("La pluie."));
    Advance(3.0);
    EXPECT_EQ(said->said.back(), (Platform::SpeechSynth::Said{"La pluie.", "fr-FR", "fr"}));
    Frame(1.0 / 60.0, false, Platform::KeyCode::V);
    EXPECT_FALSE(ReaderSettings::ReadAloud());
    EXPECT_FALSE(said->Speaking()) << "turning it off silences it";
    // The locale and the synth outlive this test, so both are put back for the tests that run
    // after it.
    Quillora::Localization::LanguageTables::SetLocaleCode("en-US");
    Platform::SpeechSynth::Install(nullptr);
}

TEST_F(ReaderSettingsTest, ASoundCueShowsItsCaptionBrieflyWhenCaptionsAreOn) {
    // The caption comes from the last part of the path: the query and the extension are dropped,
    // underscores and hyphens become spaces, and brackets go around the result. So
    // thunder_roll.mp3?v=2 becomes [thunder roll]. An empty address gives an empty caption, not a
    // pair of empty brackets.
    EXPECT_EQ(GamePlayScreenCaption("https://cdn.example/sounds/thunder_roll.mp3?v=2"), "[thunder roll]");
    EXPECT_EQ(GamePlayScreenCaption("door-knock.ogg"), "[door knock]");
    EXPECT_EQ(GamePlayScreenCaption(""), "");
    S::State thunder = S::Narrative("The sky broke.");
    thunder.events_hasSound = true;
    thunder.events_soundUrl = "https://cdn.example/sounds/thunder.mp3";
    Open(thunder);
    Advance(0.5);
    // With captions off there is no text object at all, which is why the later check asserts that
    // it exists before reading it.
    EXPECT_FALSE(screen->SoundCaptionText()) << "off by default";
    ReaderSettings::SetCaptions(true);
    Open(thunder);
    Advance(0.5);
    ASSERT_TRUE(screen->SoundCaptionText());
    EXPECT_EQ(screen->SoundCaptionText()->text, "[thunder]");
    EXPECT_TRUE(screen->SoundCaptionText()->gameObject()->activeInHierarchy());
    // Half a second has already passed, so by now the caption has had its full time and 0.5 s
    // more. It is then inactive but still exists.
    Advance(Quillora::GamePlay::GamePlayScreen::SOUND_CAPTION_SECONDS);
    EXPECT_FALSE(screen->SoundCaptionText()->gameObject()->activeInHierarchy()) << "it shows briefly";
}

TEST_F(ReaderSettingsTest, ReducedMotionFadesThePhoneInPlaceInsteadOfSlidingIt) {
    auto* sms = Quillora::GamePlay::GamePlayPhoneSMS::Create(shell.canvas, -1, &wrapper);
    ASSERT_NE(sms, nullptr);
    screen->SetParts(sms, nullptr, nullptr);
    // Switched on before the phone is set up and shown, so that the whole entrance runs in the
    // reduced form.
    Quillora::GamePlay::ReducedMotion::SetEnabled(true);
    sms->CustomInit();
    sms->ShowPhoneInAnim(0);
    const float restY = sms->baseLoc.y;
    auto* group = sms->gameObject()->GetComponent<Platform::CanvasGroup>();
    ASSERT_NE(group, nullptr) << "it fades";
    // From the first frame on it is where it rests: only its opacity changes.
    for (int f = 0; f < 30; ++f) {
        Frame();
        EXPECT_FLOAT_EQ(sms->gameObject()->transform.anchoredPosition.y, restY);
    }
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
}

// Where an object sits and how big it is: what a slide, zoom or spin changes.
struct Pose {
    // The anchors count as well as the position, because a panel can be moved by its anchors
    // alone, as the chapter title's text frame shows by resting at an anchor of 0.5.
    Platform::Vector2 pos, anchorMin, anchorMax;
    Platform::Vector3 scale;
    float rotation;
    // The comparison is exact, with no tolerance, so even a tiny drift between two frames counts
    // as movement.
    bool operator==(const Pose&) const = default;
};
Pose PoseOf(const Platform::GameObject* go) {
    const auto& t = go->transform;
    return {t.anchoredPosition, t.anchorMin, t.anchorMax, t.localScale, t.localRotation};
}
// Drawn at all: active, and no fading group above it at zero.
bool Seen(const Platform::GameObject* go) {
    if (!go->activeInHierarchy()) return false;
    // The walk starts at the object itself, so its own group counts too. One group at zero hides
    // it, whatever the others are, while an opacity just above zero counts as seen.
    for (const Platform::GameObject* g = go; g; g = g->parent())
        if (auto* group = g->GetComponent<Platform::CanvasGroup>(); group && group->alpha <= 0.f) return false;
    return true;
}

// Every panel that slides without the switch, driven in and out with it on: from frame to
// frame nothing seen changes place or size (it may only appear or go where it is not seen),
// and each ends shown or put away as the slide leaves it.
TEST_F(ReaderSettingsTest, ReducedMotionCrossFadesEveryPanelThatWouldSlide) {
    using namespace Quillora::GamePlay;
    using Quillora::Settings::GameOptionsScreen;
    std::string error;
    // The options screen is fetched through its instance just below, so the settings screens have
    // to be installed first.
    ASSERT_TRUE(Quillora::Settings::InstallSettingsScreens(shell.canvas, error)) << error;
    auto* options = GameOptionsScreen::instance.Get();
    auto* call = GamePlayPhoneCall::Create(shell.canvas, -1);
    auto* title = ChapterTitleScreen::Create(shell.canvas, &wrapper, screen);
    auto* kit = ScreenTransition::Ensure();
    ASSERT_TRUE(options && call && title && kit);
    // The resting place is copied after CustomInit, and baseLoc is cut down to x and y to match
    // the anchored position it is compared with.
    call->CustomInit();
    const Platform::Vector2 callRest = {call->baseLoc.x, call->baseLoc.y};
    const auto image = [](const Platform::Handle<Platform::Image>& i) { return i->gameObject(); };
    // An object without a group counts as fully opaque. Unlike Seen, this looks at the object
    // alone and not at its parents.
    const auto alpha = [](Platform::GameObject* go) {
        auto* group = go->GetComponent<Platform::CanvasGroup>();
        return group ? group->alpha : 1.f;
    };
    ReducedMotion::SetEnabled(true);

    // The rows run in order on the same objects and build on each other: the phone must be in
    // before it goes out, the title shown before its doors close, the options opened before they
    // are closed and the scene covered before it is revealed. A row moved or run alone would start
    // from the wrong state.
    const struct Case {
        const char* name;
        std::function<void()> start;
        // A function rather than a list, since it is called after start and so sees the objects
        // that exist by then.
        std::function<std::vector<Platform::GameObject*>()> watched;
        double seconds;
        std::function<void()> end;
    } cases[] = {
        {"call phone in", [&] { call->ShowPhoneInAnim(); },
         [&] {
             return std::vector{call->gameObject(), image(call->iconAnswer), image(call->iconHangup)};
         },
         2.0,
         [&] {
             EXPECT_EQ(call->gameObject()->transform.anchoredPosition, callRest);
             EXPECT_EQ(call->gameObject()->transform.localScale, call->baseScale);
             EXPECT_FLOAT_EQ(alpha(call->gameObject()), 1.f);
             EXPECT_FLOAT_EQ(image(call->iconHangup)->transform.anchoredPosition.x, 0.f) << "the call is taken";
             EXPECT_FLOAT_EQ(alpha(image(call->iconHangup)), 1.f);
             EXPECT_FLOAT_EQ(image(call->iconAnswer)->transform.anchoredPosition.x,
                             GamePlayPhoneCall::ANSWER_ICON_AWAY_X);
         }},
        {"call phone out", [&] { call->HidePhoneOutAnim(); },
         [&] {
             return std::vector{call->gameObject(), image(call->iconAnswer), image(call->iconHangup)};
         },
         1.3,
         [&] {
             // The phone still ends at its hidden place and scale, as after a slide, and at full
             // opacity. Were it left at zero, the next entrance would begin with the wrong look.
             EXPECT_FLOAT_EQ(call->gameObject()->transform.anchoredPosition.y, call->hiddenLoc.y);
             EXPECT_EQ(call->gameObject()->transform.localScale, call->hiddenScale);
             EXPECT_FLOAT_EQ(alpha(call->gameObject()), 1.f) << "whole again for the next call";
             EXPECT_FLOAT_EQ(image(call->iconHangup)->transform.anchoredPosition.x, call->baseIconHangupLoc.x);
         }},
        {"chapter title",
         [&] {
             Quillora::BackStackManager::Instance().PushScene(title, true, {"3", "3", "The Drowned Bell"});
             // The doors are closed by hand below, not by the chapter's readiness.
             Platform::Scheduler::Instance().CancelInvoke(title);
         },
         [&] {
             return std::vector{image(title->imgCoverTransparent), title->textFrame.Get(),
                                title->textFrameShadows.Get()};
         },
         2.5,
         [&] {
             EXPECT_EQ(image(title->imgCoverTransparent)->transform.anchoredPosition,
                       (Platform::Vector2{title->baseCoverPosition.x, title->baseCoverPosition.y}));
             EXPECT_FLOAT_EQ(alpha(image(title->imgCoverTransparent)), 1.f);
             EXPECT_FLOAT_EQ(title->textFrame->transform.anchorMax.y, 0.5f) << "the text rests in the lower half";
             EXPECT_FLOAT_EQ(alpha(title->textFrame.Get()), 1.f);
         }},
        {"chapter title doors", [&] { title->StartClosingAnim(); },
         [&] {
             return std::vector{image(title->imgCoverClosing1), image(title->imgCoverClosing2)};
         },
         ChapterTitleScreen::COVERS_SECONDS + 0.1,
         [&] {
             const float y = title->baseCoverPosition.y;
             // The covers rest on opposite sides of the base position, so they are twice
             // COVER_OVERLAP apart.
             EXPECT_FLOAT_EQ(image(title->imgCoverClosing1)->transform.anchoredPosition.y,
                             y + ChapterTitleScreen::COVER_OVERLAP);
             EXPECT_FLOAT_EQ(image(title->imgCoverClosing2)->transform.anchoredPosition.y,
                             y - ChapterTitleScreen::COVER_OVERLAP);
             EXPECT_TRUE(Seen(image(title->imgCoverClosing1)) && Seen(image(title->imgCoverClosing2)));
             EXPECT_FLOAT_EQ(alpha(image(title->imgCoverClosing2)), 1.f);
         }},
        {"options in", [&] { options->OpenSettingsScreen(); },
         [&] { return std::vector{options->panel.rectTransform.Get()}; }, 0.6,
         [&] {
             EXPECT_TRUE(options->IsOpen());
             EXPECT_FLOAT_EQ(options->panel.rectTransform->transform.anchoredPosition.y, 0.f);
             EXPECT_FLOAT_EQ(alpha(options->panel.rectTransform.Get()), 1.f);
         }},
        {"options out", [&] { options->CloseTheScreenClickEvent(); },
         [&] { return std::vector{options->panel.rectTransform.Get()}; }, 0.6,
         [&] {
             EXPECT_FALSE(options->IsOpen());
             // The closed panel is put 500 below or above its open place of 0 by sign alone, so
             // the next opening finds it where the slide would have left it.
             EXPECT_FLOAT_EQ(options->panel.rectTransform->transform.anchoredPosition.y, 500.f);
             EXPECT_FLOAT_EQ(alpha(options->panel.rectTransform.Get()), 1.f);
         }},
        {"scene cover", [&] { kit->Cover(); },
         [&] {
             std::vector<Platform::GameObject*> all;
             // The children are watched instead of the kit itself, because the parts that would
             // move are the blocks under it.
             for (const auto& b : kit->gameObject()->children()) all.push_back(b.get());
             return all;
         },
         ScreenTransition::COVER_TIME + 0.05, [&] { EXPECT_TRUE(kit->IsCovered()); }},
        {"scene reveal", [&] { kit->Reveal(); },
         [&] {
             std::vector<Platform::GameObject*> all;
             for (const auto& b : kit->gameObject()->children()) all.push_back(b.get());
             return all;
         },
         ScreenTransition::REVEAL_TIME + 0.05,
         [&] {
             EXPECT_FALSE(kit->IsCovered());
             EXPECT_FALSE(kit->gameObject()->activeSelf()) << "put away as after the blocks";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        auto watched = c.watched();
        ASSERT_FALSE(watched.empty());
        std::vector<Pose> pose;
        std::vector<bool> seen;
        for (auto* go : watched) {
            // The first pose is taken after start but before a frame is run, so a jump made inside
            // start to the resting place is not counted as movement.
            pose.push_back(PoseOf(go));
            seen.push_back(Seen(go));
        }
        bool faded = false;
        for (double t = 0; t < c.seconds; t += 1.0 / 60.0) {
            Frame();
            for (size_t i = 0; i < watched.size(); ++i) {
                const Pose now = PoseOf(watched[i]);
                const bool visible = Seen(watched[i]);
                // A change of pose fails only if the object was seen in the previous frame and is
                // seen in this one. Going from hidden to shown in a new place passes, and so does
                // moving while hidden; shown to shown in a new place does not.
                EXPECT_TRUE(!(seen[i] && visible) || now == pose[i]) << watched[i]->name() << " moved at " << t << " s";
                if (visible && alpha(watched[i]) > 0.f && alpha(watched[i]) < 1.f) faded = true;
                // The reference moves on with each frame, so a move made out of sight becomes the
                // new place to hold once the object appears.
                pose[i] = now;
                seen[i] = visible;
            }
            // The scene cover fades through the colour of its veil rather than a canvas group, so
            // the check above would miss it. The name is looked up on each frame, and rows without
            // an active veil pass by.
            if (auto* v = kit->gameObject()->Find("Veil"); v && v->activeInHierarchy())
                if (float a = v->GetComponent<Platform::Image>()->color.a; a > 0.f && a < 1.f) faded = true;
        }
        // Without this a panel that merely popped in and out would pass, since it does not move
        // while seen. One frame with an opacity strictly between 0 and 1 is enough.
        EXPECT_TRUE(faded) << "it fades rather than jumps";
        c.end();
    }
}

}  // namespace
}  // namespace QuilloraTest
