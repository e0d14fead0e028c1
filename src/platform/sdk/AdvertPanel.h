#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {

class Text;

// The full-screen advert of the stand-in SDK, drawn over everything on a canvas of its own
// (layout "AdvertPanel"):
//   Header/Badge, Header/Countdown, Header/BtnClose   the bar at the top
//   Card/...                                           the advert itself
// A rewarded video counts down to its reward and may be closed at any time (closing early
// forfeits the reward); an interstitial shows its close button once the countdown ran out.
// Main thread only.
class AdvertPanel : public ComponentT<AdvertPanel> {
public:
    enum class Mode { Rewarded, Interstitial };

    static constexpr const char* CANVAS_NAME = "_AdvertCanvas";
    static constexpr const char* LAYOUT = "AdvertPanel";
    static constexpr int SORTING_ORDER = 1000;

    // Builds and shows the panel; nullptr when there is no scene or the layout cannot be built.
    // `onCountdownDone` runs once when the countdown ends, `onClosed` once when the panel closes.
    static AdvertPanel* Open(Mode mode, const std::string& unitId, float seconds, std::function<void()> onCountdownDone,
                             std::function<void()> onClosed);
    static AdvertPanel* Current();
    // Closes the panel on screen, if any; `notify` = false drops its callbacks (SDK reset).
    static void CloseCurrent(bool notify = true);

    Mode mode() const { return mode_; }
    float SecondsLeft() const;
    bool CountdownDone() const { return countdownDone_; }
    bool CanClose() const;
    // The close button: what a tap on it does.
    void Close();

    void Update(float deltaTime) override;

private:
    void Bind();
    void Refresh();
    void CloseNow();

    Mode mode_ = Mode::Rewarded;
    float seconds_ = 5.f;
    float elapsed_ = 0.f;
    bool countdownDone_ = false;
    bool closed_ = false;
    std::function<void()> onCountdownDone_;
    std::function<void()> onClosed_;
    Handle<Text> countdown_;
    Handle<GameObject> closeButton_;
    Handle<GameObject> canvas_;
};

}  // namespace Platform
