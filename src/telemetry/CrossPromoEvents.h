#pragma once

namespace Quillora {

// The cross-promotion moments the analytics services are told about.
enum class CrossPromoEvents { CrossPromoShown = 0, CrossPromoClicked = 1 };

inline const char* CrossPromoEventName(CrossPromoEvents e) {
    return e == CrossPromoEvents::CrossPromoClicked ? "CrossPromoClicked" : "CrossPromoShown";
}

}  // namespace Quillora
