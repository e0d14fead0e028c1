#pragma once

namespace Platform {

// Makes the world components buildable from layout files:
//   {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#000000", "clearFlags": "SolidColor",
//    "depth": 0, "effects": [{"kind": "Grayscale", "enabled": false}, {"kind": "Sepia", "amount": 0.8},
//                            {"kind": "ColorCurves", "red": [[0,0],[0.5,0.6],[1,1]], "green": ..., "blue": ...},
//                            {"kind": "Blur", "blurIterations": 2, "blurSize": 3}]}
//   {"type": "SpriteRenderer", "sprite": "Default/chapter-background", "color": "#FFFFFF",
//    "sortingOrder": 0, "flipX": false, "flipY": false}
//   {"type": "ParticleSystem", "duration": 5, "looping": true, "playOnAwake": true, "prewarm": true,
//    "startLifetime": [1, 2], "startSpeed": 4, "startSize": [0.05, 0.1], "startRotation": [0, 360],
//    "rotationOverLifetime": 0, "startColor": "#FFFFFFCC", "gravityModifier": 0, "maxParticles": 1000,
//    "randomSeed": 1, "rateOverTime": 200, "bursts": [{"time": 0, "count": 10}],
//    "shape": {"kind": "Box", "size": [12, 1], "angle": 25, "radius": 1, "rotation": 180},
//    "velocity": [0.5, 0], "colorOverLifetime": {"start": "#FFFFFF", "end": "#FFFFFF00"},
//    "sizeOverLifetime": [1, 0.5], "sprite": "Weather/flake" or "texture": "SoftDot" | "Streak",
//    "alignToVelocity": false, "lengthScale": 1, "sortingOrder": 0}
// Colour curves are control points (input, output) in 0..1, joined by straight lines.
// Safe to call more than once.
void RegisterWorldComponents();

}  // namespace Platform
