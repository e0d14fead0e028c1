#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ConfigBig.h"
#include "app/CustomScreen.h"
#include "net/CSRequestHelper.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"

namespace Quillora::UI {

// The first screen of every launch (and of a change of language). While it shows, start-up
// waits for the advertising identifier, fetches the remote configuration, clears the asset
// cache when the server's cache version changed, downloads a newer language file, offers an
// update, applies the configuration and raises OnLoadGameData; then the home screen follows
// for a player signed in on this device, the title screen for anyone else.
//   Background (imgBackground, with an AspectRatioFitter)
class SplashScreen : public Platform::ComponentT<SplashScreen, CustomScreen> {
public:
    static constexpr float ADVERTISING_ID_RETRY_SECONDS = 0.2f;
    static constexpr float FADE_IN_SECONDS = 0.5f;
    static constexpr float FADE_OUT_DELAY_SECONDS = 0.5f;
    static constexpr float FADE_OUT_SECONDS = 1.0f;
    static constexpr const char* LOAD_CONFIGURATION_INVOKE = "LoadConfiguration";
    static constexpr const char* NEXT_LOGO_SPRITE = "Default/splash-logo";

    // Where start-up stands; a stop leaves the splash screen on screen for good.
    enum class Stage {
        Idle,
        WaitingForAdvertisingId,
        WaitingForConfiguration,
        DownloadingLanguageFile,
        UpdateOffered,
        Leaving,
        Done,
        StoppedBadConfiguration,
        StoppedLanguageDownload,
        StoppedForUpdate,
    };

    static inline Platform::Handle<SplashScreen> instance;

    Platform::Handle<Platform::Image> imgBackground;
    Platform::Handle<Platform::AspectRatioFitter> arfBack;
    Platform::SpritePtr nextLogoSprite;
    // 0: plain white, no logo; 1: show nextLogoSprite (then 2); 2 or more: the picture as placed.
    int logoId = 1;
    double startTick = 0;
    Stage stage = Stage::Idle;
    // Configuration requests sent during this opening (the advertising-id wait sends none).
    int configurationRequests = 0;

    static const char* StageName(Stage s);

    void OnScreenInit(const std::vector<std::string>& parameters) override;
    void OnScreenClose() override;

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void LoadConfiguration();
    void OnConfigurationAnswer(const std::shared_ptr<Api::CSRequestHelper>& request, const std::string& text);
    void CheckLanguageFile();
    void CheckUpdate();
    void ApplyConfiguration();
    void LeaveSplash();
    void OpenNextScreen();
    void FadeBackground(float alpha, float duration, std::function<void()> done);
    int generation_ = 0;  // an answer meant for an earlier opening is dropped
};

}  // namespace Quillora::UI
