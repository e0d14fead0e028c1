#pragma once

namespace Quillora::GamePlay {

// The reader's comforts the player sets in the in-game options, kept in preferences: auto-advance
// (on or off, and how fast), the typewriter's rate (down to instant), the text size, reading
// aloud, captions for sounds and reduced motion (kept by the stage, which reads it itself). The gameplay screen
// applies them when a chapter opens and whenever the options change them.
class ReaderSettings {
public:
    static constexpr const char* KEY_AUTO_ADVANCE = "_isAutoAdvanceEnabled";
    static constexpr const char* KEY_AUTO_ADVANCE_SPEED = "_autoAdvanceSpeed";
    static constexpr const char* KEY_TEXT_SPEED = "_textSpeed";
    static constexpr const char* KEY_TEXT_SIZE = "_textSize";
    static constexpr const char* KEY_READ_ALOUD = "_isReadAloudEnabled";
    static constexpr const char* KEY_CAPTIONS = "_isCaptionsEnabled";

    // Steps of both speeds: 0 slow, 1 normal (the default), 2 fast; the text also 3, instant.
    static constexpr int AUTO_ADVANCE_SPEEDS = 3;
    static constexpr int TEXT_SPEEDS = 4;
    static constexpr int TEXT_SPEED_INSTANT = 3;
    static constexpr int NORMAL = 1;
    // Text sizes: 0 small, 1 normal (the default), 2 large, 3 largest.
    static constexpr int TEXT_SIZES = 4;

    static bool AutoAdvance();
    static void SetAutoAdvance(bool on);
    static int AutoAdvanceSpeedStep();
    static void SetAutoAdvanceSpeedStep(int step);
    // Auto-advance's speed factor for the stored step (1 = normal).
    static float AutoAdvanceSpeed();
    static int TextSpeedStep();
    static void SetTextSpeedStep(int step);
    // Seconds between two characters for a text speed step (0 for instant).
    static float CharacterInterval(int step);
    // The label key naming a speed step.
    static const char* SpeedLabelKey(int step);

    static int TextSizeStep();
    static void SetTextSizeStep(int step);
    // The factor on the bubbles' font sizes for a size step (1 = normal).
    static float TextSizeFactor(int step);
    static const char* SizeLabelKey(int step);

    // Each line spoken as it appears (off by default).
    static bool ReadAloud();
    static void SetReadAloud(bool on);
    // A caption such as "[thunder]" when a step plays a sound (off by default).
    static bool Captions();
    static void SetCaptions(bool on);
};

}  // namespace Quillora::GamePlay
