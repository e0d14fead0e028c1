#pragma once

#include "platform/core/Component.h"

namespace Quillora {

// Sits on the in-chapter options panel: when the panel goes away, the chapter takes the
// player's taps and the Back key again (until then the gameplay screen ignores both).
class OptionsPanelWatch : public Platform::ComponentT<OptionsPanelWatch> {
public:
    void OnDisable() override;
};

}  // namespace Quillora
