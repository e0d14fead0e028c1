#pragma once

#include <functional>

namespace Quillora {

// The click sound of the interface's buttons. The audio manager installs the player when it
// starts; until then a click is silent.
class ButtonSound {
public:
    static void Play() {
        if (player()) player()();
    }
    static void SetPlayer(std::function<void()> fn) { player() = std::move(fn); }

private:
    static std::function<void()>& player() {
        static std::function<void()> fn;
        return fn;
    }
};

}  // namespace Quillora
