#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Quillora::UI {

// The loading indicator shown while a request or a download runs, optionally over the
// full-screen splash background and with its own input blocker.
//   <root>               full-screen, no backdrop of its own
//     SplashBackground   full-screen picture, hidden when created
//     UIBlocker          clear full-screen image that swallows taps
//     Indicator          the spinning ring (turns while the panel is shown)
class LoadingPanel : public Platform::ComponentT<LoadingPanel> {
public:
    static constexpr float SPIN_SECONDS_PER_TURN = 1.0f;

    static inline Platform::Handle<LoadingPanel> instance;

    Platform::Handle<Platform::GameObject> imgSplashBackground;
    Platform::Handle<Platform::GameObject> uiBlocker;
    Platform::Handle<Platform::GameObject> indicator;
    bool isLoading = false;

    void EnableDisableObject(bool value, bool shouldUIBlock);
    void EnableSplashBackground(bool value);
    bool IsLoading() const { return isLoading; }
    // Shows or hides the shared panel, input left open, when the panel exists.
    static void ShowIfPresent(bool value) {
        if (auto* panel = instance.Get()) panel->EnableDisableObject(value, false);
    }

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void Bind();
    void Spin(bool on);
    bool bound_ = false;
};

}  // namespace Quillora::UI
