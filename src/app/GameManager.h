#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/GameData.h"
#include "net/BaseRootObject.h"
#include "net/RequestUi.h"
#include "net/poco/Ads.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"

namespace Quillora {

class CustomScreen;

// The one application root: owns the session state, starts the screen stack on its first
// screen, runs the work other threads hand to the main thread, and offers the common
// handling of server responses. A second root destroys itself.
class GameManager : public Platform::ComponentT<GameManager>, private Api::RequestUi {
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    static inline Platform::Handle<GameManager> Instance;
    // Filled from any thread; drained by the frame loop every frame in posting order.
    static Platform::MainThreadQueue& ExecuteOnMainThread();

    std::string configJSON;
    std::shared_ptr<GameData> gameData;
    std::optional<Api::poco::Ads> ads;
    Platform::Handle<Platform::GameObject> interstitialLoadingPanel;
    // Pushed when the root starts (the splash screen).
    Platform::Handle<CustomScreen> firstScreen;
    // Where a session that ended and an error that cannot stay lead.
    Platform::Handle<CustomScreen> titleScreen;
    Platform::Handle<CustomScreen> homeScreen;

    GameData& getGameData() { return *gameData; }
    void UpdateSessionAdsData(const Api::poco::Ads& value) { ads = value; }
    const std::optional<Api::poco::Ads>& GetSessionAdsData() const { return ads; }
    void ShowInterstitialLoadingPanel();
    void HideInterstitialLoadingPanel();
    void LoadOurGamesAndPictureData();
    void SetRotationToPortrait() {}
    void SetRotationAuto() {}

    // --- common handling of server answers ---
    // The session is over: sign out locally and replace every screen with the title screen.
    bool Response_IsLoggedOut(const Api::BaseRootObject& baseResponse);
    static bool Response_HasErrors(const Api::BaseRootObject& baseResponse);
    void Response_ShowErrors(const std::string& extraHeader, const Api::BaseRootObject& baseResponse,
                             bool backToChaptersOnOK);
    // Resends at once while retries remain; then asks the player through the network-error box.
    int Response_ErrorRetry(int retryCounter, std::function<void()> retryEvent);
    void Response_ErrorRetry(std::function<void(int, bool, int)> retryEvent, int x, bool y, int c);
    void Response_ErrorRetry(std::function<void(int, bool)> retryEvent, int x, bool y);
    void ShowErrorMessage(const std::string& header, const std::string& description);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    // The request engine's loading panel and retry box.
    void ShowLoading(bool show, bool blockInput) override;
    int AskToRetry(int retryCounter, std::function<void()> retryEvent) override;

    bool isRoot_ = false;
};

}  // namespace Quillora
