/*
 * Turns the displayed frame into a JPEG, posts it as Base64 inside a JSON body and hands the
 * returned address to the social network. Capture starts a routine that waits for the end of the
 * frame; its completion stores the bitmap and calls Upload. The capturing_ flag covers that path
 * and turns away a second press until a failure or the server's answer clears it. The later steps
 * hold a Handle to the component, since it may be destroyed while they wait.
 */
#include "account/TakeScreenshot.h"

#include <sodium.h>
#include <memory>

#include "account/AccountCalls.h"
#include "account/AccountResponses.h"
#include "account/FBManager.h"
#include "app/GameManager.h"
#include "net/CSRequestHelper.h"
#include "net/ClientServerManager.h"
#include "net/ErrorReporting.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"

namespace Quillora::Social {

namespace {
bool EngineFrame(Platform::Bitmap& out) {
    auto* engine = Platform::Engine::Instance();
    std::string error;
    if (engine && engine->CaptureFrame(out, error)) return true;
    Platform::LogError("screenshot: " + (engine ? error : std::string("no engine to read the frame from")));
    return false;
}

// Both parameters are taken by value so that they live in the coroutine across the wait. Once the
// component is known to exist, done is called in either case, and an empty bitmap stands for
// failure.
Platform::Routine CaptureAtEndOfFrame(Platform::Handle<TakeScreenshot> self,
                                      std::function<void(Platform::Bitmap)> done) {
    co_await Platform::WaitForEndOfFrame{};
    if (!self) co_return;
    Platform::Bitmap frame;
    // The two branches differ in type, so the result is a temporary std::function whose life the
    // const reference extends to the end of the routine.
    const auto& capture = TakeScreenshot::captureFrame ? TakeScreenshot::captureFrame : EngineFrame;
    if (capture(frame) && !frame.empty()) done(std::move(frame));
    else done({});
}

std::string Base64(const std::vector<uint8_t>& bytes) {
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    // The encoded length from libsodium counts the terminating zero: 3 bytes give 5, of which 4
    // are text. Dropping the last character keeps that zero out of the JSON.
    out.resize(out.size() - 1);
    return out;
}
}  // namespace

void TakeScreenshot::Capture() {
    if (capturing_) return;
    capturing_ = true;
    Platform::Handle<TakeScreenshot> self(this);
    Platform::Scheduler::Instance().StartRoutine(this, CaptureAtEndOfFrame(self, [self](Platform::Bitmap frame) {
                                                     if (!self) return;
                                                     if (frame.empty()) {
                                                         self->capturing_ = false;
                                                         return;
                                                     }
                                                     // The stage is opaque: the picture is kept as RGB (the encoder
                                                     // drops alpha).
                                                     self->screenshot = std::move(frame);
                                                     self->Upload(*self->screenshot);
                                                 }));
}

void TakeScreenshot::Upload(const Platform::Bitmap& picture) {
    std::string error;
    auto jpeg = Platform::ImageCodec::EncodeJpeg(picture, JPEG_QUALITY, &error);
    auto* gm = GameManager::Instance.Get();
    if (!jpeg || !gm) {
        Platform::LogError("screenshot: " + (jpeg ? std::string("no session") : error));
        capturing_ = false;
        screenshot.reset();
        return;
    }
    auto request = std::make_shared<Api::CSRequestHelper>(
        Api::RestApi::PostAPI_UploadScreenshot(gm->gameData->GetAvatarId()), "POST");
    request->Headers = gm->gameData->buildAuthDict();
    request->BodyString = UploadScreenshotResponse::InputParams{Base64(*jpeg)}.ToJson().dump();
    // The body already holds the encoded copy, so the bitmap is released before the network call.
    // The picture parameter refers to this same bitmap and must not be read below this point.
    screenshot.reset();
    Platform::Handle<TakeScreenshot> self(this);
    Api::ClientServerManager::SendServerCall(
        request, Api::ClientServerManager::TextCallback([self, request](const std::string& text) {
            // Cleared before the answer is examined, so that a refusal or a logged-out session
            // also allows the next capture. The rest of the handler runs even if the component is
            // gone.
            if (self) self->capturing_ = false;
            UploadScreenshotResponse::RootObject root;
            Api::ClientServerManager::ParseResponse(text, root);
            auto* gm = GameManager::Instance.Get();
            if (!gm || gm->Response_IsLoggedOut(root)) return;
            if (GameManager::Response_HasErrors(root)) {
                // The report carries the request without its picture.
                Api::CSRequestHelper described(request->Uri, request->Method);
                Api::ErrorReporting::Send(described, "upload refused: " + text.substr(0, 2000));
                return gm->Response_ShowErrors("PostAPI_UploadScreenshot", root, true);
            }
            Account::AccountCalls::ApplySession(root);
            FBManager::Instance().ShareScreenshot(SHARE_CAPTION, root.payload.url);
        }),
        false, false);
}

}  // namespace Quillora::Social
