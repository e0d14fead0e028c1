/*
 * Runs start-up as a chain in which each step calls the next once it has finished, directly or
 * from a callback. OnScreenInit resets the state and starts it, the middle steps fetch, check and
 * apply the configuration, and OpenNextScreen ends it by replacing this screen. A step that
 * returns without calling its successor halts the chain, and stage tells how far it came.
 * Callbacks hold a Handle and test it first, as the screen may be gone by then; the network and
 * download ones also compare generation_.
 */
#include "app/SplashScreen.h"

#include <nlohmann/json.hpp>

#include "app/ActionEvents.h"
#include "app/BackStackManager.h"
#include "app/GameData.h"
#include "app/GameManager.h"
#include "app/LangaugeList.h"
#include "app/LanguageTables.h"
#include "app/LoadingPanel.h"
#include "app/LocalizationManager.h"
#include "app/StartupServices.h"
#include "app/UiFind.h"
#include "app/UpdatePopup.h"
#include "cache/AssetCache.h"
#include "net/AdvertisingID.h"
#include "net/ClientServerManager.h"
#include "net/ErrorReporting.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/engine/PackedSprites.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace Quillora::UI {

namespace {

// Null when no panel exists, so callers test the result before use.
LoadingPanel* Loading() { return LoadingPanel::instance.Get(); }

}  // namespace

// With no default case, a compiler that checks enum switches can point out a new Stage left
// without a name; "?" covers values outside the enum.
const char* SplashScreen::StageName(Stage s) {
    switch (s) {
        case Stage::Idle:
            return "idle";
        case Stage::WaitingForAdvertisingId:
            return "waitingForAdvertisingId";
        case Stage::WaitingForConfiguration:
            return "waitingForConfiguration";
        case Stage::DownloadingLanguageFile:
            return "downloadingLanguageFile";
        case Stage::UpdateOffered:
            return "updateOffered";
        case Stage::Leaving:
            return "leaving";
        case Stage::Done:
            return "done";
        case Stage::StoppedBadConfiguration:
            return "stoppedBadConfiguration";
        case Stage::StoppedLanguageDownload:
            return "stoppedLanguageDownload";
        case Stage::StoppedForUpdate:
            return "stoppedForUpdate";
    }
    return "?";
}

// The first instance to wake claims the static handle, and OnDestroy clears it only for that same
// object, so a second one cannot take it away. The object then stays inactive until it is opened.
void SplashScreen::Awake() {
    if (!instance) instance = this;
    imgBackground = FindPart<Platform::Image>(gameObject(), "Background");
    arfBack = FindPart<Platform::AspectRatioFitter>(gameObject(), "Background");
    if (!nextLogoSprite) nextLogoSprite = Platform::PackedSprites::Load(NEXT_LOGO_SPRITE);
    gameObject()->SetActive(false);
}

void SplashScreen::OnDestroy() {
    if (instance == this) instance.Reset();
}

// Drops this screen's pending Invokes, such as the identifier retry or the delayed fade-out, so
// that neither continues the chain after closing.
void SplashScreen::OnScreenClose() {
    Platform::Scheduler::Instance().CancelInvoke(this);
    CustomScreen::OnScreenClose();
}

// Without a background image done runs at once: the chain continues from this callback, so a
// missing picture must not swallow it.
void SplashScreen::FadeBackground(float alpha, float duration, std::function<void()> done) {
    Platform::Image* img = imgBackground.Get();
    if (!img) {
        if (done) done();
        return;
    }
    Platform::Tweens::Float(
        img, [img] { return img->color.a; }, [img](float a) { img->color.a = a; }, alpha, duration)
        .OnComplete(std::move(done));
}

void SplashScreen::OnScreenInit(const std::vector<std::string>& parameters) {
    CustomScreen::OnScreenInit(parameters);
    // Answers still pending from an earlier opening captured the old number and now fail their
    // comparison; otherwise two chains could run side by side.
    ++generation_;
    stage = Stage::Idle;
    configurationRequests = 0;
    startTick = Platform::Time::time();
    Platform::Handle<SplashScreen> self(this);
    // logoId carries over between openings. From 1, the logo is set in and the value becomes 2, so
    // later openings skip this block and keep the picture as it is.
    if (logoId == 1) {
        if (imgBackground) {
            if (nextLogoSprite) imgBackground->sprite = nextLogoSprite;
            imgBackground->gameObject()->transform.localScale = {1, 1, 1};
        }
        if (arfBack) {
            arfBack->aspectMode = Platform::AspectRatioFitter::AspectMode::EnvelopeParent;
            arfBack->aspectRatio = 1.f;
        }
        logoId = 2;
    }
    if (logoId != 0) {
        // Starts from transparent so that the tween has the full way from 0 to 1 to go. The
        // configuration is asked for only after this fade, not during it.
        if (imgBackground) imgBackground->color.a = 0.f;
        FadeBackground(1.f, FADE_IN_SECONDS, [self] {
            if (self) self->LoadConfiguration();
        });
        return;
    }
    // Reached only with logoId 0. Setting 1 makes this opening end with a fade-out in LeaveSplash
    // and makes the next opening show the logo.
    logoId = 1;
    if (imgBackground) {
        imgBackground->sprite = nullptr;
        imgBackground->color = Platform::Color::White();
    }
    if (auto* loading = Loading()) loading->EnableSplashBackground(false);
    LoadConfiguration();
}

void SplashScreen::LoadConfiguration() {
    if (auto* loading = Loading()) loading->EnableDisableObject(false, false);
    if (!Api::AdvertisingID::IsReady()) {
        stage = Stage::WaitingForAdvertisingId;
        Platform::Handle<SplashScreen> self(this);
        // Calls itself again every 0.2 s until the identifier is ready, with no upper limit; a
        // wait of one second takes about five rounds. The request counter below is not touched
        // meanwhile.
        Platform::Scheduler::Instance().Invoke(this, LOAD_CONFIGURATION_INVOKE, ADVERTISING_ID_RETRY_SECONDS, [self] {
            if (self) self->LoadConfiguration();
        });
        return;
    }
    stage = Stage::WaitingForConfiguration;
    ++configurationRequests;
    auto request = std::make_shared<Api::CSRequestHelper>(Api::RestApi::getAPI_BigConfiguration(), "GET");
    Platform::Handle<SplashScreen> self(this);
    const int generation = generation_;
    // The callback also captures the request, which keeps it alive until the answer comes, since
    // OnConfigurationAnswer needs it for an error report.
    Api::ClientServerManager::SendServerCall(
        request, Api::ClientServerManager::TextCallback([self, generation, request](const std::string& text) {
            if (self && self->generation_ == generation) self->OnConfigurationAnswer(request, text);
        }),
        false, false);
}

void SplashScreen::OnConfigurationAnswer(const std::shared_ptr<Api::CSRequestHelper>& request,
                                         const std::string& text) {
    // Ends the chain: the failure is logged and reported with the raw answer, and no next step is
    // called. Capturing by reference is fine because the lambda is used only within this call.
    auto stop = [&](const char* message) {
        Platform::LogError(std::string("start-up stops: ") + message);
        Api::ErrorReporting::Send(*request, text, std::string(message));
        stage = Stage::StoppedBadConfiguration;
    };
    // The last argument turns parse exceptions off, so malformed text yields a discarded value for
    // the next check. The checks go one level deeper each time: {"payload":{}} passes the first
    // two and stops at ERR03.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return stop("ERR01 rootObject==null");
    auto payload = doc.find("payload");
    if (payload == doc.end() || !payload->is_object()) return stop("ERR02 rootObject.payload==null");
    auto game = payload->find("game");
    if (game == payload->end() || !game->is_object()) return stop("ERR03 rootObject.payload.game==null");

    ConfigBig::RootObject root;
    ConfigBig::FromJson(doc, root);
    auto* gm = GameManager::Instance.Get();
    if (!gm) return;
    // A reference into root, so it must be used before root is moved into the game data below.
    const std::string& cacheVersion = root.payload.game.appCacheVersion;
    const std::string storedCacheVersion =
        Platform::Preferences::Instance().GetString(GameData::KEY_APP_CACHE_VERSION, "");
    // An empty version from the server never clears the cache. With "2" stored, an answer of "3"
    // clears it and "2" does not; with nothing stored, any non-empty version does.
    if (!cacheVersion.empty() && cacheVersion != storedCacheVersion) {
        Platform::LogInfo("cache version " + storedCacheVersion + " -> " + cacheVersion + ": clearing the asset cache");
        if (Helpers::AssetCache::Instance) Helpers::AssetCache::Instance->ClearAllCache();
    }
    gm->gameData->SetBigConfig(std::move(root));
    CheckLanguageFile();
}

void SplashScreen::CheckLanguageFile() {
    auto* gm = GameManager::Instance.Get();
    if (!gm) return;
    const std::string stored = gm->gameData->LanguageFileVersion();
    const std::string offered = gm->gameData->GetBigConfig()->payload.language_file_version;
    // Any difference counts, not just a higher number, so the server can also send devices back to
    // an older file.
    if (stored == offered) {
        Localization::LocalizationManager::Instance().LoadDictionary();
        CheckUpdate();
        return;
    }
    auto* cache = Helpers::AssetCache::Instance.Get();
    if (!cache) {
        Platform::LogError("start-up stops: no asset cache to download the language file into");
        stage = Stage::StoppedLanguageDownload;
        return;
    }
    stage = Stage::DownloadingLanguageFile;
    // The locale code is part of the key, which gives each language its own cache entry.
    const std::string key = std::string(Localization::LocalizationManager::DOWNLOADED_KEY_PREFIX) +
                            Localization::LanguageTables::GetLocaleCode();
    Platform::Handle<SplashScreen> self(this);
    const int generation = generation_;
    cache->EnqueueOneResAndWait(
        key, Api::RestApi::getAPI_downloadLocalization(),
        [self, generation, offered](bool ok) {
            if (!self || self->generation_ != generation) return;
            auto* gm = GameManager::Instance.Get();
            if (!gm) return;
            if (!ok) {
                Platform::LogError("start-up stops: the language file could not be downloaded");
                self->stage = Stage::StoppedLanguageDownload;
                return;
            }
            // Recorded only after a successful download. After a failure the old version stays, so
            // the next start-up finds the difference again and retries.
            gm->gameData->SetLanguageFileVersion(offered);
            Localization::LocalizationManager::Instance().LoadDictionary();
            self->CheckUpdate();
        },
        true, key);
}

void SplashScreen::CheckUpdate() {
    auto* gm = GameManager::Instance.Get();
    if (!gm) return;
    const auto& game = gm->gameData->GetBigConfig()->payload.game;
    if (game.updateRequired.empty()) {
        ApplyConfiguration();
        return;
    }
    std::string force = game.updateForce;
    // Makes "True" and "TRUE" count as forced; other texts, including an empty one, do not. The
    // cast to unsigned char is needed because tolower is undefined for negative char values.
    for (auto& c : force) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool isForced = force == "true";
    auto* popup = UpdatePopup::instance.Get();
    if (!popup) {
        Platform::LogError("an update is offered but there is no update popup; start-up goes on");
        ApplyConfiguration();
        return;
    }
    stage = Stage::UpdateOffered;
    Platform::Handle<SplashScreen> self(this);
    // Choosing the update ends the chain here, while any other answer carries on with
    // ApplyConfiguration.
    popup->DisplayUpdatePopup(isForced, [self](int answer) {
        if (!self) return;
        if (answer == UpdatePopup::DIALOG_UPDATE) {
            self->stage = Stage::StoppedForUpdate;
            return;
        }
        self->ApplyConfiguration();
    });
}

void SplashScreen::ApplyConfiguration() {
    auto* gm = GameManager::Instance.Get();
    if (!gm) return;
    const auto& payload = gm->gameData->GetBigConfig()->payload;
    const auto& ux = payload.game.ux;
    Localization::LangaugeList::Set(ux.languages);

    StartupServices::Current().InitMediation(payload.mediation);
    ActionEvents::LoadGameData();
    if (auto* loading = Loading()) loading->EnableDisableObject(false, false);
    LeaveSplash();
}

void SplashScreen::LeaveSplash() {
    stage = Stage::Leaving;
    // Above 1 the logo or placed picture stays up until the next screen replaces it. An opening
    // that began with logoId 0 arrives with 1 and fades first: 0.5 s of delay plus 1 s of fading,
    // about 1.5 s in all.
    if (logoId > 1) {
        OpenNextScreen();
        return;
    }
    Platform::Handle<SplashScreen> self(this);
    Platform::Scheduler::Instance().Invoke(this, "FadeOutSplash", FADE_OUT_DELAY_SECONDS, [self] {
        if (!self) return;
        self->FadeBackground(0.f, FADE_OUT_SECONDS, [self] {
            if (self) self->OpenNextScreen();
        });
    });
}

void SplashScreen::OpenNextScreen() {
    auto* gm = GameManager::Instance.Get();
    if (!gm) return;
    StartupServices& services = StartupServices::Current();
    stage = Stage::Done;
    // A stored sign-in leads to the home screen behind the loading panel with its splash
    // background; anyone else gets the title screen. An unregistered screen is only logged, and
    // the adverts for later are still requested.
    if (gm->gameData->IsUserPersisted()) {
        services.RequestStartupInterstitial();
        if (auto* loading = Loading()) {
            loading->EnableDisableObject(true, false);
            loading->EnableSplashBackground(true);
        }
        if (gm->homeScreen) BackStackManager::Instance().ReplaceScene(gm->homeScreen.Get(), 1);
        else Platform::LogError("a sign-in is stored but no home screen is registered on the root");
    } else {
        services.StartGamesServicesSignIn();
        if (gm->titleScreen) BackStackManager::Instance().ReplaceScene(gm->titleScreen.Get(), 1);
        else Platform::LogError("no title screen is registered on the root");
    }
    services.RequestAdsForLater();
}

void SplashScreen::RemapReferences(const Platform::ReferenceRemap& remap) {
    // The base class handles its own references first; the two part handles found in Awake belong
    // to this class and are fixed here.
    CustomScreen::RemapReferences(remap);
    remap.Fix(imgBackground);
    remap.Fix(arfBack);
}

}  // namespace Quillora::UI
