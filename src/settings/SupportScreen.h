#pragma once

#include <vector>

#include "app/AppEvent.h"
#include "app/CustomScreen.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/GetContactFAQ.h"

namespace Quillora::Settings {

class DisplayFAQQuestion;

// The server's questions and answers, one entry each; an entry opens the support sub-screen.
// The list is loaded when the configuration is applied (so it follows the language) and
// emptied at sign-out.
//
// Layout (assets/layouts/SupportScreen.json): Topbar/{BtnBackArrow, Title, BtnSettings},
// Logo, Scroll/Viewport/List, Version, FAQTemplate/Label.
class SupportScreen : public Platform::ComponentT<SupportScreen, CustomScreen> {
public:
    static inline Platform::Handle<SupportScreen> instance;

    Platform::Handle<Platform::Text> textVersion;
    Platform::Handle<Platform::Image> imgLogo;
    Platform::Handle<Platform::AspectRatioFitter> logoRatio;
    std::vector<GetContactFAQ::Item> faqList;
    std::vector<Platform::Handle<DisplayFAQQuestion>> spawnObjects;
    Platform::Handle<Platform::GameObject> faqParent;

    bool HasOpenAnim() override { return true; }
    bool HasCloseAnim() override { return true; }
    void OnScreenInit(const std::vector<std::string>& parameters) override;

    void MenuButtonClickEvent();
    void CloseClickEvent();
    void SettingsButtonClickEvent();
    void SupportSelectionClickEvent(int index);
    // Sends the list request again (also run when the configuration is applied).
    void LoadFaqList();

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void OnLoadGameData();
    void ClearList();

    Platform::Handle<Platform::GameObject> template_;
    AppEvent::Id loadSubscription_ = 0;
    AppEvent::Id logoutSubscription_ = 0;
};

}  // namespace Quillora::Settings
