#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Platform {
class Image;
}

namespace Quillora::GamePlay {

// The screen-transition kit: a canvas above everything that covers the screen with a
// pattern of blocks growing in a diagonal wave, and uncovers it the same way. Neither
// operation touches the loaded scene. The cover is complete after COVER_TIME, well within
// the 2 s the stage allows it. With reduced motion on, one plain veil fades in and out over
// the same times instead, and no block moves.
class ScreenTransition : public Platform::ComponentT<ScreenTransition> {
public:
    static constexpr float COVER_TIME = 1.6f;
    static constexpr float REVEAL_TIME = 1.6f;
    static constexpr float BLOCK_TIME = 0.55f;
    static constexpr int COLUMNS = 6;
    static constexpr int SORTING_ORDER = 900;

    static inline Platform::Handle<ScreenTransition> Instance;

    // The kit of the current scene, made on first use.
    static ScreenTransition* Ensure();

    Platform::Color color = Platform::Color::RGBA8(0x1C, 0x15, 0x2A);

    void Cover();
    void Reveal();
    // Every block is at full size (also in the moment before a reveal starts).
    bool IsCovered() const;
    bool IsBusy() const;

private:
    void BuildBlocks();
    float DelayOf(int col, int row) const;
    // The reduced-motion cover: one full-screen picture whose opacity is tweened.
    Platform::Image* Veil();
    void FadeVeil(float to, float duration);
    void HideBlocks();

    std::vector<Platform::Handle<Platform::GameObject>> blocks_;
    Platform::Handle<Platform::GameObject> veil_;
    std::vector<Platform::Vector2> cells_;  // column, row of each block
    Platform::Vector2 builtFor_{0, 0};
    int rows_ = 0;
};

}  // namespace Quillora::GamePlay
