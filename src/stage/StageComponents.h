#pragma once

namespace Quillora::GamePlay {

// Makes the stage's own pieces buildable from layout files:
//   {"type": "WorldPlacement", "position": [x, y, z]}      a world object's local position
//   {"type": "GameSceneViewResizer", "landscapeScale": [1.06, 1.06, 1], "landscapePosition": [0, 0.4, 0],
//    "portraitScale": [1, 1, 1], "portraitPosition": [0, 0, 0]}
//   {"type": "ScreenSizeResize", "canvasScaler": "path", "rectTransform": "path",
//    "landscapeScalingFactor": 0.8, "rectTransformWidthOnly": "path"}
// Paths are relative to the object ("." for itself, "../Sibling", "/From/The/Root").
// Safe to call more than once.
void RegisterStageComponents();

}  // namespace Quillora::GamePlay
