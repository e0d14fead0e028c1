/*
 * Fills a small panel with a promoted game fetched from the server: a video when there is one,
 * otherwise an icon. Awake finds the child widgets, the first enable sends the request, and the
 * answer then leads either to StartVideo or to StartIcon. A video error also ends in StartIcon.
 * The callbacks hold a handle to the panel and test it first, because an answer, a timer or a
 * download can arrive after the panel is gone. The flags showWhenPrepared_ and showsIcon_ decide
 * whether ShowPlayer may put the video on the shared image.
 */
#include "rewards/VideoStream.h"

#include "app/AppComponents.h"
#include "app/GameData.h"
#include "app/GameManager.h"
#include "app/LocalizeFallback.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/http/HttpClient.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"
#include "rewards/PromoteResponses.h"
#include "rewards/RewardReplies.h"

namespace Quillora::UI {

VideoStream* VideoStream::Create(Platform::GameObject* parent, int siblingIndex) {
    RegisterAppComponents();
    auto built = Platform::LayoutLoader::Load(LAYOUT_NAME);
    if (!built || !parent) {
        Platform::LogError(std::string("layout ") + LAYOUT_NAME + ": " + (built ? "no parent" : built.error));
        return nullptr;
    }
    return parent->AddChild(std::move(built.root), siblingIndex)->AddComponent<VideoStream>();
}

void VideoStream::Awake() {
    Platform::GameObject* go = gameObject();
    if (auto* screen = go->Find("Screen")) {
        rawImage = screen->GetComponent<Platform::RawImage>();
        auto* player = screen->GetComponent<Platform::VideoPlayer>();
        // A layout whose Screen lacks a player gets one here, so videoPlayer stays empty only when
        // Screen itself is not found.
        if (!player) player = screen->AddComponent<Platform::VideoPlayer>();
        videoPlayer = player;
    }
    if (auto* o = go->Find("AppName")) appName = o->GetComponent<Platform::Text>();
    if (auto* o = go->Find("Play/PlayText")) playText = o->GetComponent<Platform::Text>();
    if (auto* b = go->GetComponent<Platform::Button>()) {
        Platform::Handle<VideoStream> self(this);
        b->onClick.AddListener([self] {
            if (self) self->OnClickVideoAd();
        });
    }
}

void VideoStream::OnEnable() {
    // The flag is set before the request goes out and is not cleared here, so hiding and showing
    // the panel again sends no second request.
    if (!loadedOnce_) {
        loadedOnce_ = true;
        LoadAd();
    }
}

void VideoStream::OnDisable() {
    // Every routine of the panel stops; the player itself keeps its stream.
    Platform::Scheduler::Instance().CancelInvoke(this);
    // Zero means no download is running. Resetting the id lets OnDestroy repeat this method after
    // a disable without cancelling the same request twice.
    if (iconRequest_) Platform::HttpClient::Instance().Cancel(iconRequest_);
    iconRequest_ = 0;
}

void VideoStream::OnDestroy() { OnDisable(); }

void VideoStream::LoadAd() {
    if (playText) playText->text = Localize("PLAY");
    // The player stays off until an answer brings a video address.
    if (videoPlayer) videoPlayer->SetEnabled(false);
    auto request = std::make_shared<Api::CSRequestHelper>(Api::RestApi::GetAPI_GetPromoteVideo(), "GET");
    // Without a game manager or its data the request goes out with no authorization headers from
    // here.
    if (GameManager::Instance && GameManager::Instance->gameData)
        request->Headers = GameManager::Instance->gameData->buildAuthDict();
    Platform::Handle<VideoStream> self(this);
    Api::ClientServerManager::SendServerCall<GetVideoPromo::RootObject>(
        request, std::function<void(const GetVideoPromo::RootObject&)>([self](const GetVideoPromo::RootObject& r) {
            // Runs before the checks, so the loading display is hidden even when the panel is gone
            // or the answer has no payload.
            RewardReplies::HideLoading();
            if (!self || !r.payload) return;
            VideoStream& me = *self;
            me.answered_ = true;
            const auto& promo = *r.payload;
            me.fallbackIcon_ = promo.icon;
            // An inactive panel starts neither video nor icon, but still receives its callbacks,
            // caption and store link below.
            const bool active = me.gameObject()->activeInHierarchy();
            if (!promo.video.empty()) {
                if (me.videoPlayer) {
                    me.videoPlayer->SetEnabled(true);
                    me.videoPlayer->url = promo.video;
                    Platform::Handle<VideoStream> inner(&me);
                    // A video that cannot be played (missing, corrupt, refused): the icon instead.
                    me.videoPlayer->errorReceived = [inner](const std::string& message) {
                        if (!inner) return;
                        Platform::LogWarning("video panel: " + message + "; showing the icon");
                        inner->iconURL = inner->fallbackIcon_;
                        if (inner->gameObject()->activeInHierarchy()) inner->StartIcon();
                    };
                    // Prepared only after the routine's wait: the picture follows as soon as it exists.
                    me.videoPlayer->prepareCompleted = [inner] {
                        if (inner && inner->showWhenPrepared_) inner->ShowPlayer();
                    };
                }
                // Comes after both callbacks are set, since StartVideo calls Prepare and its
                // outcome is reported through them.
                if (active) me.StartVideo();
            } else if (active) {
                me.iconURL = promo.icon;
                me.StartIcon();
            }
            if (me.appName) me.appName->text = promo.name;
            me.url = promo.links.android;
        }),
        true, false);
}

void VideoStream::StartVideo() {
    if (!videoPlayer) return;
    // Drops a wait left by an earlier call, so two calls in a row do not lead to two delayed
    // starts.
    Platform::Scheduler::Instance().CancelInvoke(this, INVOKE_PLAY);
    showWhenPrepared_ = false;
    videoPlayer->Prepare();
    // An already prepared player skips the wait: picture and playback start at once.
    if (videoPlayer->isPrepared()) {
        showWhenPrepared_ = true;
        ShowPlayer();
        videoPlayer->Play();
        return;
    }
    Platform::Handle<VideoStream> self(this);
    // Playback starts after PREPARE_WAIT, one second. If the video is ready after 0.4 s,
    // prepareCompleted does nothing because the flag is still false, and the picture appears at 1
    // s. If it is ready after 1.6 s, ShowPlayer finds no texture at 1 s and prepareCompleted shows
    // it at 1.6 s.
    Platform::Scheduler::Instance().Invoke(this, INVOKE_PLAY, PREPARE_WAIT, [self] {
        if (!self || !self->videoPlayer) return;
        self->showWhenPrepared_ = true;
        self->ShowPlayer();
        self->videoPlayer->Play();
    });
}

void VideoStream::ShowPlayer() {
    // Once the icon is up, a late video texture must not replace it, hence the showsIcon_ test.
    if (rawImage && videoPlayer && videoPlayer->texture() && !showsIcon_) rawImage->texture = videoPlayer->texture();
}

void VideoStream::StartIcon() {
    if (iconURL.empty()) return;
    Platform::HttpRequest request;
    request.url = iconURL;
    request.timeoutMs = 15000;
    Platform::Handle<VideoStream> self(this);
    // The id is kept so that OnDisable can cancel the download; the callback clears it first, on
    // success and failure alike.
    iconRequest_ = Platform::HttpClient::Instance().Send(std::move(request), [self](const Platform::HttpResponse& r) {
        if (!self) return;
        self->iconRequest_ = 0;
        // A transport failure logs its own message, any other failure the status, such as "HTTP
        // 404". Either way the image keeps what it showed.
        if (!r.IsSuccess()) {
            Platform::LogWarning("video panel icon: " +
                                 (r.transportError ? r.errorMessage : "HTTP " + std::to_string(r.status)));
            return;
        }
        std::string error;
        auto bitmap = Platform::ImageCodec::Decode(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(r.body.data()), r.body.size()), &error);
        if (!bitmap) {
            Platform::LogWarning("video panel icon: " + error);
            return;
        }
        // Set only after a successful decode, so a failed icon does not block the video picture.
        self->showsIcon_ = true;
        if (self->rawImage) self->rawImage->texture = Platform::Texture::FromImage(std::move(*bitmap));
    });
}

void VideoStream::OnClickVideoAd() {
    // The address is empty until the promotion has answered; a tap before that does nothing.
    if (!url.empty()) Platform::DeviceInfo::OpenURL(url);
}

void VideoStream::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(rawImage);
    remap.Fix(videoPlayer);
    remap.Fix(appName);
    remap.Fix(playText);
}

}  // namespace Quillora::UI
