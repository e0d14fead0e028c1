#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/AppEvent.h"
#include "app/CustomScreen.h"
#include "app/RequestGate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Quillora::UI {

// The screen of a player who is not signed in on this device: play at once as a guest, sign
// in, or change the language.
//   BgMover/Background, BgMover/Character, Logo, Bottom/BtnPlayNow, Bottom/BtnSignIn,
//   BtnLanguage/Flag, BtnQuit
class TitleScreen : public Platform::ComponentT<TitleScreen, CustomScreen> {
public:
    static constexpr float QUIT_DELAY = 0.1f;
    static constexpr int IMG_BACKGROUND = 0, IMG_CHARACTER = 1, IMG_LOGO = 2;

    static inline Platform::Handle<TitleScreen> instance;
    static inline Platform::Handle<Platform::GameObject> canvas;

    Platform::Handle<Platform::Button> playNowBtn;
    Platform::Handle<Platform::Button> loginBtn;
    Platform::Handle<Platform::GameObject> quitBtn;
    bool isLangPopupShown = false;
    std::array<Platform::Handle<Platform::Image>, 3> imgTitleScreens;
    Platform::Handle<Platform::Image> langFlag;
    Platform::Handle<Platform::GameObject> rectBgMover;
    Platform::Vector2 res{0, 0};
    Platform::Vector2 resTmp{0, 0};
    bool hasSplashImage = false;
    // The guest sign-in of PLAY NOW, one at a time.
    RequestGate playNowGate;

    // The horizontal offset of a splash picture `pictureSize` on a canvas `canvasSize` with
    // the configured percentage `p` (50 centres it); 0 in landscape; never uncovers an edge.
    static float SplashOffset(Platform::Vector2 canvasSize, Platform::Vector2 pictureSize, int p);

    void PlayNowClickEvent();
    void LoginClickEvent();
    void ChangeLanguageClickEvent();
    void QuitClickEvent();
    void PopupCallback();
    void OnLanguagePopupClosed();

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void OnLoadGameData();
    void PlaceBackground();
    void ArrangeCharacter();
    void AskExit();
    AppEvent::Id loadSubscription_ = 0;
};

}  // namespace Quillora::UI
