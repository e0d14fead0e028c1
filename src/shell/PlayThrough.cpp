/*
 * Plays the game through the automation host as a loop of look, act and wait. Each pass of Play
 * copies the visible objects into a Snapshot, reads the name of the top screen and hands over to
 * the handler for it, which finds its targets by path, taps them and prints what it saw. What must
 * outlast a pass lives in Player's fields: chapters completed, texts already printed, and whether
 * the curtain or first step has been recorded. A snapshot does not follow the game, so a handler
 * that advances time or types takes a new one before looking again.
 */
#include "shell/PlayThrough.h"

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameManager.h"
#include "home/HomeScreen.h"
#include "net/BaseRootObject.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/automation/AutomationHost.h"
#include "platform/http/HttpClient.h"

namespace Quillora {

namespace {

using nlohmann::json;

constexpr const char* GAMEPLAY = "/UICanvas/GamePlayScreen";
constexpr const char* END_PANEL = "/UICanvas/GamePlayScreen/EndOfChapter";
constexpr const char* POPUP = "/UICanvas/PopupScreen";
// A step is never this long; the loop gives up instead of tapping forever.
constexpr int MAX_ACTIONS = 600;

// One look at the screen: the visible objects, by path.
struct Snapshot {
    std::vector<json> objects;

    // An object without a "visible" entry counts as hidden. The objects are copied, so the
    // snapshot keeps showing the moment it was taken however many frames run afterwards.
    static Snapshot Take(Platform::AutomationHost& host) {
        Snapshot s;
        for (auto& o : host.Tree())
            if (o.value("visible", false)) s.objects.push_back(o);
        return s;
    }
    // The pointer leads into `objects` and is good only while this snapshot lives. With repeated
    // paths the first one wins.
    const json* Find(const std::string& path) const {
        for (auto& o : objects)
            if (o["path"] == path) return &o;
        return nullptr;
    }
    bool Has(const std::string& path) const { return Find(path) != nullptr; }
    // Gives an empty string both for an object that is not visible and for one without text, so
    // callers need no check of their own.
    std::string Text(const std::string& path) const {
        const json* o = Find(path);
        return o && o->contains("text") ? (*o)["text"].get<std::string>() : "";
    }
    // The whole path must match, not just a part: a pattern ending in Answer\d+ finds the answer
    // itself but not the Label beneath it.
    std::vector<const json*> Matching(const std::regex& re) const {
        std::vector<const json*> out;
        for (auto& o : objects)
            if (std::regex_match(o["path"].get<std::string>(), re)) out.push_back(&o);
        return out;
    }
};

// Holds the progress of one run. The handlers steer each other through its flags: Home and
// AnswerPopup clear curtainShown_ and set firstStep_, so that the next chapter's title and first
// picture are recorded again.
class Player {
public:
    Player(Platform::AutomationHost& host, std::filesystem::path dir, std::optional<PlayThroughStart> from)
        : host_(host), dir_(std::move(dir)), from_(std::move(from)) {}

    // Returns 0 only through Finish, once home is on top with enough chapters completed; a failed
    // StartFrom or MAX_ACTIONS passes give 1. A top screen without a branch here is simply waited
    // out, one second per pass.
    int Play(int chapters) {
        chapters_ = chapters;
        for (int action = 0; action < MAX_ACTIONS; ++action) {
            Snapshot s = Snapshot::Take(host_);
            const std::string top = host_.State().value("topScreen", std::string());
            // A message is answered before the top screen is looked at. `continue` skips the wait
            // below because AnswerPopup has already advanced the game; a popup with no button it
            // knows falls through to the screen's own branch.
            if (s.Has(POPUP) && AnswerPopup(s)) continue;
            if (top == "TitleScreen") {
                Say("Title screen: \"Play now\" as a guest");
                Shot("title");
                Tap(s, "/UICanvas/TitleScreen/Bottom/BtnPlayNow");
            } else if (top == "HomeScreen") {
                // Runs once, on the first arrival at home. The `continue` is needed because
                // StartFrom changes the chapter home shows, which makes `s` out of date.
                if (from_ && !fromDone_) {
                    if (!StartFrom()) return 1;
                    continue;
                }
                if (completed_ >= chapters) return Finish(s);
                Home(s);
            } else if (top == "GamePlayScreen") {
                // The end panel is a child of the gameplay screen, which can therefore still be
                // the top screen when a chapter is over. Without this test Step would go on
                // tapping the story.
                if (s.Has(END_PANEL)) EndOfChapter(s);
                else Step(s);
            } else if (top == "ChapterTitleScreen") {
                // The curtain can stay up for several passes, and the flag keeps its title from
                // being printed on each. The second of game time comes first, and the title is
                // then read from a new snapshot, not from `s`.
                if (!curtainShown_) {
                    host_.AdvanceSeconds(1.0);
                    Say("Chapter title: " + Join(Snapshot::Take(host_), "/UICanvas/ChapterTitleScreen"));
                    Shot("curtain");
                    curtainShown_ = true;
                }
            }
            host_.AdvanceSeconds(top == "GamePlayScreen" ? 3.0 : 1.0);
        }
        std::printf("play-through stopped: no way forward after %d actions\n", MAX_ACTIONS);
        return 1;
    }

private:
    // Runs frames until no request is on its way (at most `seconds` of game time).
    void WaitIdle(double seconds = 30) {
        // Checks every quarter second of game time, and returns at once when nothing is in flight.
        for (double t = 0; t < seconds && Platform::HttpClient::Instance().InFlight() > 0; t += 0.25)
            host_.AdvanceSeconds(0.25);
    }

    // Puts the player at the requested chapter and label through the server's development
    // route, then has home show that chapter. False (with the reason printed) when the server
    // refused or lacks the route.
    bool StartFrom() {
        fromDone_ = true;
        // Home's own chapter request lands first, so that its answer cannot show the old chapter.
        WaitIdle();
        auto* gm = GameManager::Instance.Get();
        if (!gm || !gm->gameData || !gm->gameData->IsUserLoggedIn()) {
            std::printf("play-through stopped: --from needs a signed-in player\n");
            return false;
        }
        const int chapter = from_->chapter;
        // The development route sits beside the chapter's start: chapters/{id}/from.
        std::string url = Api::RestApi::getAPI_ChapterStart(chapter);
        const std::string start = "chapters/" + std::to_string(chapter) + "/start";
        // For chapter 7, "chapters/7/start" becomes "chapters/7/from", and the rest of the address
        // stays as RestApi built it.
        url.replace(url.find(start), start.size(), "chapters/" + std::to_string(chapter) + "/from");
        auto request = std::make_shared<Api::CSRequestHelper>(url, "PUT");
        request->Headers = gm->gameData->buildAuthDict();
        request->BodyString = json{{"label", from_->label}}.dump();

        struct Outcome {
            bool answered = false;
            long status = 0;
            std::vector<std::string> errors;
        };
        // Shared with both callbacks, so an answer that comes after this method has given up still
        // writes to living memory.
        auto outcome = std::make_shared<Outcome>();
        auto previous = Api::ClientServerManager::attemptObserver;
        // The observer sees the attempts of all server calls; comparing addresses picks out this
        // one. `request` stays alive in this method until the observer is put back.
        const Api::CSRequestHelper* sent = request.get();
        Api::ClientServerManager::attemptObserver =
            [previous, outcome, sent](const Api::CSRequestHelper& r, int attempt, const Platform::HttpResponse& res,
                                      Api::ClientServerManager::Judgement j) {
                if (previous) previous(r, attempt, res, j);
                // A transport error leaves the status as it was, so 404 below means that the
                // server really answered so.
                if (&r == sent && !res.transportError) outcome->status = res.status;
            };
        Api::ClientServerManager::SendServerCall(
            request, Api::ClientServerManager::TextCallback([outcome](const std::string& text) {
                outcome->answered = true;
                Api::BaseRootObject root;
                if (Api::ClientServerManager::ParseResponse(text, root)) outcome->errors = root.errors;
                else outcome->errors.push_back("the answer is not the server's envelope");
            }),
            true, false);
        // Waits at most 30 seconds of game time. A 404 ends the wait by itself, without the text
        // callback having to run.
        for (double t = 0; t < 30 && !outcome->answered && outcome->status != 404; t += 0.25)
            host_.AdvanceSeconds(0.25);
        // Put back before the outcome is judged, so that every return below leaves the earlier
        // observer in place.
        Api::ClientServerManager::attemptObserver = previous;

        const std::string where = "chapter " + std::to_string(chapter) +
                                  (from_->label.empty() ? " from its start" : " at '" + from_->label + "'");
        if (outcome->status == 404) {
            std::printf("play-through stopped: the server cannot start %s: run quillora-server with --dev\n",
                        where.c_str());
            return false;
        }
        if (!outcome->answered) {
            std::printf("play-through stopped: no answer from the server to the start at %s\n", where.c_str());
            return false;
        }
        if (!outcome->errors.empty()) {
            for (const auto& e : outcome->errors) std::printf("play-through stopped: %s\n", e.c_str());
            return false;
        }
        Say("Starting " + where);
        if (auto* home = Home::HomeScreen::instance.Get()) home->LoadChaptersGroups();
        WaitIdle();
        // An accepted request is not enough: Play would start whatever chapter home shows, so the
        // run stops if that is another one.
        if (Home::HomeScreen::currentChapterId != chapter) {
            std::printf("play-through stopped: home shows chapter %d, not %d\n", Home::HomeScreen::currentChapterId,
                        chapter);
            return false;
        }
        host_.AdvanceSeconds(1.0);
        return true;
    }

    void Home(const Snapshot& s) {
        const std::string p = "/UICanvas/HomeScreen/";
        Say("Home: " + s.Text(p + "ChapterCard/Number") + " \"" + s.Text(p + "ChapterCard/Title") + "\"  energy " +
            s.Text(p + "TopBar/EnergyPanel/Daily/Value") + ", premium " +
            s.Text(p + "TopBar/EnergyPanel/Premium/Value") + ", coins " + s.Text(p + "TopBar/EnergyPanel/Coins/Value"));
        if (!homeShot_) {
            Shot("home");
            homeShot_ = true;
        }
        Tap(s, p + "ChapterCard/BtnPlay");
        curtainShown_ = false;
        firstStep_ = true;
    }

    // Does one thing per pass, in this order: choose an answer, fill in the input field, or tap
    // the middle of the screen. Sounds and texts are printed first, so they come before the choice
    // they lead to.
    void Step(const Snapshot& s) {
        PrintSceneSound();
        // The first picture of a chapter once its first text shows (not the transition).
        if (PrintNewTexts(s) && firstStep_) {
            Shot("chapter" + std::to_string(ChapterNumber()) + "-first-step");
            firstStep_ = false;
        }
        static const std::regex answer(std::string(GAMEPLAY) + "/AnswersPanel/Answer\\d+");
        auto answers = s.Matching(answer);
        if (!answers.empty()) {
            // Choices rotate, so different branches of the story are seen.
            size_t pick = choices_++ % answers.size();
            std::string label = s.Text((*answers[pick])["path"].get<std::string>() + "/Label");
            Say("  > chooses: " + label);
            // The counter has already moved on, so 1 means the first choice of the run, the only
            // one pictured.
            if (choices_ == 1) Shot("choice");
            Tap(*answers[pick]);
            return;
        }
        const std::string input = std::string(GAMEPLAY) + "/InputPanel";
        if (s.Has(input + "/Field")) {
            Say("  > types: Pepper");
            Shot("typed-answer");
            Tap(s, input + "/Field");
            host_.TypeText("Pepper");
            // `s` was taken before the typing, so the button is looked up on the screen as it is
            // now.
            Tap(Snapshot::Take(host_), input + "/BtnOK");
            return;
        }
        // A tap anywhere moves the story on (or finishes the typing first).
        host_.Tap({host_.State()["size"][0].get<float>() / 2, host_.State()["size"][1].get<float>() / 2});
    }

    void EndOfChapter(const Snapshot& s) {
        const std::string card = std::string(END_PANEL) + "/Card/";
        // Read before completed_ goes up, since ChapterNumber counts from it: starting at chapter
        // 5, the first end is 5 + 0 = 5, and one line later it would give 6.
        const int chapter = ChapterNumber();
        ++completed_;
        Say("End of " + s.Text(card + "ChapterNum") + " \"" + s.Text(card + "ChapName") + "\"");
        Shot("chapter" + std::to_string(chapter) + "-end");
        // The offer is taken only while chapters remain. With two to play, the first end has 1 < 2
        // and may take the video; the second has 2 < 2, so it goes home, where Play finishes.
        if (completed_ < chapters_ && s.Has(card + "Offer/RewardButton")) {
            Say("  > watches the rewarded video: " + s.Text(card + "Offer/RewardText"));
            Tap(s, card + "Offer/RewardButton");
            host_.AdvanceSeconds(1.0);
            Shot("rewarded-video");
            host_.AdvanceSeconds(5.5);
            // The advert opened after `s` was taken, so its close button can only be found in a
            // new snapshot.
            Tap(Snapshot::Take(host_), "/_AdvertCanvas/AdvertPanel/Header/BtnClose");
            return;  // the reward popup, then the next chapter's curtain
        }
        Tap(s, card + "Buttons/BtnHome");
    }

    bool AnswerPopup(const Snapshot& s) {
        const std::string panel = std::string(POPUP) + "/Panel/";
        Say("Message: " + s.Text(panel + "Title") + " — " + s.Text(panel + "Message"));
        for (const char* b : {"Buttons/BtnOk", "Buttons/BtnYes"})
            if (s.Has(panel + b)) {
                Tap(s, panel + b);
                host_.AdvanceSeconds(1.0);
                // A popup such as the reward's can lead straight to the next curtain without
                // passing through home, so the flags Home would reset are reset here too.
                curtainShown_ = false;
                firstStep_ = true;
                return true;
            }
        return false;
    }

    int Finish(const Snapshot& s) {
        Home(s);  // shows where the player stands now
        std::printf("play-through finished: %d chapters completed\n", completed_);
        return 0;
    }

    // Prints only lines that were not showing on the previous call, but returns true if any text
    // shows at all, old or new. Step uses that to time the first picture of a chapter.
    bool PrintNewTexts(const Snapshot& s) {
        // A null `who` means the speaker's name is read from the bubble's name plate; an empty one
        // prints the text with no speaker.
        struct Kind {
            const char* panel;
            const char* who;
        };
        static const Kind kinds[] = {
            {"NarrativePanel", ""}, {"NPCPanel", nullptr}, {"MePanel", "You"}, {"ThoughtsPanel", "You (thinking)"}};
        std::set<std::string> now;
        for (const Kind& k : kinds) {
            const std::string base = std::string(GAMEPLAY) + "/Bubbles/" + k.panel + "/Bubble/";
            // The sizer holds the whole text while the visible copy is still being typed.
            std::string text = s.Text(base + "Row/TextSizer");
            if (text.empty()) continue;
            std::string who = k.who ? k.who : s.Text(base + "NamePlate/Label");
            std::string line = who.empty() ? "  " + text : "  " + who + ": " + text;
            now.insert(line);
            if (!printed_.count(line)) Say(line);
        }
        // Phones and other panels: any other visible text of the gameplay screen.
        for (auto& o : s.objects) {
            std::string path = o["path"];
            if (path.rfind(std::string(GAMEPLAY) + "/", 0) != 0 || !o.contains("text")) continue;
            // Bubbles were printed above with their speakers, and Step prints the answer it picks;
            // the other panels named here are left out of the story.
            if (path.find("/Bubbles/") != std::string::npos || path.find("/AnswersPanel/") != std::string::npos ||
                path.find("/TopPanel/") != std::string::npos || path.find("/InputPanel/") != std::string::npos ||
                path.find("TextSizer") != std::string::npos)
                continue;
            std::string text = o["text"];
            if (text.size() < 3) continue;
            // Only the last part of the path is kept as the tag, so a text at a path ending in
            // /Title prints as "[Title] ...".
            std::string line = "  [" + path.substr(path.rfind('/') + 1) + "] " + text;
            now.insert(line);
            if (!printed_.count(line)) Say(line);
        }
        const bool any = !now.empty();
        // Replaces the old set instead of adding to it: a line that stays on screen is printed
        // once, while one that leaves and later returns is printed again.
        printed_ = std::move(now);
        return any;
    }

    // A step's sound shows as the clip on the scene channel; each new one is told once.
    void PrintSceneSound() {
        json scene = host_.State().value("audio", json::object()).value("sceneSound", json::object());
        // `playing` is tested first, so with no scene sound in the state the method returns before
        // it reads "clip". A clip that is null is skipped as well.
        if (!scene.value("playing", false) || !scene["clip"].is_string()) return;
        std::string clip = scene["clip"];
        // Only the latest clip is remembered: A, A, B, A is told as A, B, A.
        if (clip == lastSound_) return;
        lastSound_ = clip;
        Say("  (sound: " + clip + ")");
    }

    // Texts "One", "One", "Dawn" under the given path give "One / Dawn".
    static std::string Join(const Snapshot& s, const std::string& under) {
        std::string out;
        std::set<std::string> seen;  // shadows repeat their text
        for (auto& o : s.objects) {
            if (o["path"].get<std::string>().rfind(under, 0) != 0 || !o.contains("text")) continue;
            std::string t = o["text"];
            if (t.empty() || !seen.insert(t).second) continue;
            out += (out.empty() ? "" : " / ") + t;
        }
        return out;
    }

    // A path that is not in the snapshot is passed over without a tap; the loop then simply looks
    // again on its next pass.
    void Tap(const Snapshot& s, const std::string& path) {
        if (const json* o = s.Find(path)) Tap(*o);
    }
    // The rectangle is x, y, width, height and the tap goes to its middle: {100, 40, 60, 20} is
    // tapped at (130, 50).
    void Tap(const json& o) {
        auto r = o["rect"];
        host_.Tap({r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2});
    }

    // The chapter being played: counted from the first, or the one started at.
    int ChapterNumber() const { return from_ ? from_->chapter + completed_ : completed_ + 1; }

    void Say(const std::string& line) { std::printf("%s\n", line.c_str()); }

    // The number goes up even when the screenshot fails, so files keep the order of the run, as in
    // 03-curtain.png. A failure is reported and the run goes on.
    void Shot(const std::string& name) {
        char file[64];
        std::snprintf(file, sizeof file, "%02d-%s.png", ++shots_, name.c_str());
        auto path = (dir_ / file).string();
        if (auto shot = host_.Screenshot(path)) std::printf("    (screenshot %s)\n", path.c_str());
        else std::fprintf(stderr, "play-through: %s\n", shot.error().c_str());
    }

    // Borrowed, not owned: the host must outlive the player, and Run still uses it afterwards to
    // quit.
    Platform::AutomationHost& host_;
    std::filesystem::path dir_;
    std::optional<PlayThroughStart> from_;
    bool fromDone_ = false;
    int completed_ = 0;
    // Play overwrites this with the number asked for; EndOfChapter compares against it.
    int chapters_ = 2;
    int choices_ = 0;
    int shots_ = 0;
    bool homeShot_ = false;
    bool curtainShown_ = false;
    bool firstStep_ = true;
    std::set<std::string> printed_;
    std::string lastSound_;
};

}  // namespace

int PlayThrough::Run(Platform::AutomationHost& host, const std::string& outDir,
                     const std::optional<PlayThroughStart>& from, int chapters) {
    std::filesystem::path dir(outDir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A directory that already exists is no error here. On a real one the run ends before a single
    // frame is played.
    if (ec) {
        std::fprintf(stderr, "play-through: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    // Line buffering lets the story appear line by line even when the output goes to a file or a
    // pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Start-up: splash, configuration, language file.
    host.AdvanceSeconds(3.0);
    // From a chosen chapter a writer replays that one chapter; otherwise the first two.
    int rc = Player(host, dir, from).Play(chapters > 0 ? chapters : from ? 1 : 2);
    host.Quit();
    return rc;
}

}  // namespace Quillora
