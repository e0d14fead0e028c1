#pragma once

// The gameplay screen's stand-ins for the benchmarks that drive the real screen: a session
// that answers when the benchmark says, and pictures the size of the demo story's.
#include <map>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Texture.h"
#include "story/BaseGameWrapper.h"
#include "story/DefaultGamePlayServices.h"

namespace BenchStage {

using Quillora::GamePlay::GamePlayScreenState;

// Keeps each answer's callback until the benchmark delivers the next step.
class ReplyLater : public Quillora::GamePlay::BaseGameWrapper {
public:
    GamePlayScreenState initial;
    AnswerCallback pending;
    bool loading = false;

    void StartChapter(int, DataLoadedCallback, ProgressCallback) override {}
    const GamePlayScreenState& GetInitialGamePlayScreenState() const override { return initial; }
    void SendAnswer(AnswerCallback cb) override { pending = std::move(cb); }
    void SendAnswer(int, AnswerCallback cb) override { pending = std::move(cb); }
    void SendInputString(const std::string&, AnswerCallback cb) override { pending = std::move(cb); }
    float GetConfigNPCScaleFactor() const override { return 1.f; }
    void EnableLoadingPanel(bool v) override { loading = v; }
    void EnableLoadingPanelSplashBackground(bool) override {}
    bool IsLoadingPanelEnabled() const override { return loading; }
    Platform::Color GetColor(int) const override { return Platform::Color::White(); }
};

// Pictures the size of the demo story's: a 1080x1920 place and a 700x1000 character.
inline Platform::SpritePtr Picture(const std::string& key) {
    static std::map<std::string, Platform::SpritePtr> made;
    auto& s = made[key];
    if (!s) {
        const bool place = key.rfind("place", 0) == 0;
        Platform::Bitmap img(place ? 1080 : 700, place ? 1920 : 1000);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                uint8_t* p = img.Row(y) + x * 4;
                p[0] = static_cast<uint8_t>(x + key.size() * 40);
                p[1] = static_cast<uint8_t>(y);
                p[2] = 120;
                p[3] = place || (x > 100 && x < 600) ? 255 : 0;
            }
        s = Platform::Sprite::Create(Platform::Texture::FromImage(std::move(img)));
    }
    return s;
}

// The stand-in services with the pictures made above.
class PictureServices : public Quillora::GamePlay::DefaultGamePlayServices {
public:
    Platform::SpritePtr LoadSprite(const std::string& key) override { return Picture(key); }
};

}  // namespace BenchStage
