#pragma once

#include <vector>

#include "platform/render/DrawList.h"

namespace Platform {

// What must be redrawn between two frames. A pixel that no added, removed or changed command
// touches is made of the same commands in the same order as before, so it keeps its value.
class DamageTracker {
public:
    struct Damage {
        bool full = false;
        std::vector<RectInt> rects;      // screen regions to redraw (merged, inside the screen)
        std::vector<bool> layerChanged;  // per layer of the new list
        bool empty() const { return !full && rects.empty(); }
    };

    // `prev` null: nothing is known about the screen, redraw everything.
    static Damage Compute(const DrawList* prev, const DrawList& next, int width, int height);
    // Merges overlapping or nearby rectangles; a region covering most of the screen becomes the
    // whole screen, where one pass is cheaper than many.
    static std::vector<RectInt> Merge(std::vector<RectInt> rects, int width, int height);
};

}  // namespace Platform
