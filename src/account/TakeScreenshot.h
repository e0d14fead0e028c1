#pragma once

#include <functional>
#include <optional>

#include "platform/core/Component.h"
#include "platform/gfx/Bitmap.h"

namespace Quillora::Social {

// The gameplay screen's screenshot button: captures the stage as it is displayed at the end
// of the frame, uploads it to the game server as a JPEG, and shares the address the server
// gives back on the social network.
class TakeScreenshot : public Platform::ComponentT<TakeScreenshot> {
public:
    static constexpr const char* SHARE_CAPTION = "Hey, check this out!";
    static constexpr int JPEG_QUALITY = 85;

    // Reads the displayed frame; the engine's by default (tests install their own).
    static inline std::function<bool(Platform::Bitmap&)> captureFrame;

    // The captured picture of the capture in progress.
    std::optional<Platform::Bitmap> screenshot;
    bool IsCapturing() const { return capturing_; }

    void Capture();

private:
    void Upload(const Platform::Bitmap& picture);
    bool capturing_ = false;
};

}  // namespace Quillora::Social
