#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {
class RawImage;
class Text;
class VideoPlayer;
}  // namespace Platform

namespace Quillora::UI {

// A small panel advertising the maker's other game: it asks the server for the current
// cross-promotion, plays its video (or, without one, or when the video cannot be played,
// shows its icon), names the game with a localized "play" caption and opens the store page
// when tapped.
//
// Layout "VideoStream": Screen (RawImage + VideoPlayer), AppName (Text), PlayText (Text); the
//   panel's Button is bound to OnClickVideoAd. LoadAd runs when the panel is first enabled.
class VideoStream : public Platform::ComponentT<VideoStream> {
public:
    static constexpr const char* LAYOUT_NAME = "VideoStream";
    static constexpr const char* INVOKE_PLAY = "StartPlaying";
    static constexpr float PREPARE_WAIT = 1.f;

    Platform::Handle<Platform::RawImage> rawImage;
    Platform::Handle<Platform::VideoPlayer> videoPlayer;
    Platform::Handle<Platform::Text> appName;
    Platform::Handle<Platform::Text> playText;
    std::string url;
    std::string iconURL;

    static VideoStream* Create(Platform::GameObject* parent, int siblingIndex = -1);

    void LoadAd();
    void StartVideo();
    void OnClickVideoAd();

    // True once the promotion has answered (tests wait on it).
    bool HasAnswer() const { return answered_; }
    // The icon is on screen (no video, or the video could not be played).
    bool ShowsIcon() const { return showsIcon_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void StartIcon();
    void ShowPlayer();

    bool loadedOnce_ = false;
    bool answered_ = false;
    bool showsIcon_ = false;
    bool showWhenPrepared_ = false;
    std::string fallbackIcon_;
    uint64_t iconRequest_ = 0;
};

}  // namespace Quillora::UI
