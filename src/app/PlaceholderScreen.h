#pragma once

#include <string>
#include <vector>

#include "app/CustomScreen.h"

namespace Quillora::UI {

// The first screen until the start-up screens exist: the logo, the game's name, a line of
// text and a button that opens a sample message box.
class PlaceholderScreen : public Platform::ComponentT<PlaceholderScreen, CustomScreen> {
public:
    static inline Platform::Handle<PlaceholderScreen> instance;

    void Awake() override;
    void OnDestroy() override;
    void OnScreenInit(const std::vector<std::string>& parameters) override;
    void DemoClickEvent();
};

}  // namespace Quillora::UI
