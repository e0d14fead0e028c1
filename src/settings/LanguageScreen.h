#pragma once

#include <vector>

#include "app/AppEvent.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace Quillora::Settings {

class DisplayLanguage;

// The language popup: one entry per language the server offers, one of them on. Confirming
// another language stores it, reloads the dictionary (every label follows at once) and runs
// start-up again, so the configuration, the language file and every server text follow.
//
// Layout (assets/layouts/LanguageScreen.json): Backdrop, Panel/{Title,
// Scroll/Viewport/List (the toggle group), Buttons/{BtnCancel, BtnConfirm}}, and the entry
// template LangTemplate/{Flag, Name, Check}.
class LanguageScreen : public Platform::ComponentT<LanguageScreen> {
public:
    static inline Platform::Handle<LanguageScreen> instance;
    static constexpr float CLOSED_NOTICE_DELAY = 0.01f;

    Platform::Handle<Platform::GameObject> langParent;
    Platform::Handle<Platform::ToggleGroup> tglGroup;
    Platform::Handle<Platform::Toggle> preselected;
    std::vector<Platform::Handle<DisplayLanguage>> langObjects;

    void EnableDisableObject(bool b);
    void UpdateLanguageClickEvent();
    void CancelClickEvent();
    bool IsOpen() const;
    // The toggle that is on, or none.
    Platform::Toggle* SelectedToggle() const;

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void OnLoadGameData();
    void ClearEntries();
    void FinishLanguageChange();

    Platform::Handle<Platform::GameObject> template_;
    AppEvent::Id loadSubscription_ = 0;
    AppEvent::Id logoutSubscription_ = 0;
};

}  // namespace Quillora::Settings
