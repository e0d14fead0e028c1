#pragma once

namespace Quillora::GamePlay {

// Makes the story screens' pieces buildable from layout files:
//   {"type": "TextTypewriterEffect", "startDelay": 0, "esc": false, "cursor": false, "cursorInterval": 0.5}
//   {"type": "TapAnimation", "handMe": "path", "handText": "path", "hand": "path"}
// Paths are relative to the object. Safe to call more than once.
void RegisterStoryComponents();

}  // namespace Quillora::GamePlay
