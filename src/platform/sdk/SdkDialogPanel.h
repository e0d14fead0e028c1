#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {

// The sheet an outside service draws over the game to ask the player something (a sign-in
// consent, a post to share), on a canvas of its own above everything (layout "SdkDialogPanel"):
//   Sheet/Badge, Sheet/Title, Sheet/Body, Sheet/Buttons/BtnCancel, Sheet/Buttons/BtnAccept
// The answer is reported once; the device Back key cancels. Main thread only.
class SdkDialogPanel : public ComponentT<SdkDialogPanel> {
public:
    static constexpr const char* CANVAS_NAME = "_SdkDialogCanvas";
    static constexpr const char* LAYOUT = "SdkDialogPanel";
    static constexpr int SORTING_ORDER = 1100;

    struct Content {
        std::string badge;  // who asks: the service's name
        std::string title;
        std::string body;
        std::string accept;
        std::string cancel;
    };

    // nullptr when there is no scene or the layout cannot be built (the caller treats that as
    // a failure of the service). A sheet left open is cancelled first.
    static SdkDialogPanel* Open(const Content& content, std::function<void(bool accepted)> answered);
    static SdkDialogPanel* Current();

    void Answer(bool accepted);
    void Update(float deltaTime) override;

private:
    std::function<void(bool)> answered_;
    Handle<GameObject> canvas_;
    bool done_ = false;
};

}  // namespace Platform
