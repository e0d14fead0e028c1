#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

// Base of every visible interface element (Image, RawImage, Text). Hit testing looks for an
// enabled Graphic with raycastTarget under the pointer; transparency does not matter, so a
// clear full-screen Image is the usual input blocker.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied into the colour when drawing; owned by the selectable that targets this
    // graphic (pressed / disabled tint), so colour tweens and tint never fight.
    Color tint = Color::White();

    Color DrawColor() const { return color * tint; }
};

}  // namespace Platform
