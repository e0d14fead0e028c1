#pragma once

#include "app/CustomScreen.h"
#include "platform/ui/Text.h"

namespace Quillora::Settings {

// The player's identifiers and the app version, with links to the news page, the other
// games and support.
//
// Layout (assets/layouts/HelpScreen.json): Topbar/{BtnBackArrow, Title},
// Info/{MyInformation, Version}, Buttons/{BtnNews, BtnOtherGames, BtnSupport}.
class HelpScreen : public Platform::ComponentT<HelpScreen, CustomScreen> {
public:
    static inline Platform::Handle<HelpScreen> instance;
    // A signed-in player's box holds one more line.
    static constexpr float SIGNED_IN_EXTRA_HEIGHT = 50;

    Platform::Handle<Platform::Text> textMyInformation;
    Platform::Handle<Platform::Text> textVersion;

    bool HasOpenAnim() override { return true; }
    bool HasCloseAnim() override { return true; }
    void OnScreenInit(const std::vector<std::string>& parameters) override;

    void NewsClickEvent();
    void OtherGamesClickEvent();
    void SupportClickEvent();
    void CloseClickEvent();
    // The information text for the current player.
    static std::string InformationText();
    // The news page (remote configuration) and the other games' page (local configuration).
    static std::string NewsUrl();
    static std::string OtherGamesUrl();

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    Platform::Handle<Platform::GameObject> infoBox_;
    float infoBaseHeight_ = -1;
};

}  // namespace Quillora::Settings
