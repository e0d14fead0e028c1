#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace Quillora::UI {

// The overlay that offers a new version of the game. A forced update shows only the update
// button; the update opens the store page.
//   Backdrop, Card/Title, Card/Message, Card/Buttons/BtnUpdate, Card/Buttons/BtnLater
class UpdatePopup : public Platform::ComponentT<UpdatePopup> {
public:
    static constexpr int DIALOG_UPDATE = 1;
    static constexpr int DIALOG_LATER = 0;

    static inline Platform::Handle<UpdatePopup> instance;

    Platform::Handle<Platform::Button> btnUpdate;
    Platform::Handle<Platform::Button> btnLater;
    std::function<void(int)> callback;

    void DisplayUpdatePopup(bool isForced, std::function<void(int)> callback);
    void OnUpdateClickEvent();
    void OnLaterClickEvent();
    bool IsShown() const;

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void Answer(int code);
};

}  // namespace Quillora::UI
