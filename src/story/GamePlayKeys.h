#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Quillora::GamePlay {

class GamePlayScreen;

// The keyboard on the gameplay screen: Space, Enter and the right arrow go on like a tap
// (finishing the line being typed first). While answers are shown they do nothing; while
// the typed-answer field shows, Enter sends it. V turns reading aloud on or off (a focused field takes Enter itself). Keys
// reach the screen only when it is on top and nothing covers its centre (a message box, the
// transition cover, the loading panel, a panel opened over play).
class GamePlayKeys : public Platform::ComponentT<GamePlayKeys> {
public:
    Platform::Handle<GamePlayScreen> screen;

    void Update(float deltaTime) override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    bool ScreenTakesKeys() const;
};

}  // namespace Quillora::GamePlay
