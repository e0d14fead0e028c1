#pragma once

#include "telemetry/PushRoutes.h"

namespace Quillora {

// A tapped notification opens its screen through the tab bar's own entries, so the bar's
// highlight and the stack end up as if the player had tapped the entry.
class ShellPushRoutes : public PushRoutes {
public:
    bool TabBarExists() override;
    bool IsDressUpEnabled() override;
    void OpenFreeEnergy() override;
    void OpenDressUp() override;
};

}  // namespace Quillora
