#include "story/ReaderSettings.h"

#include <algorithm>

#include "platform/storage/Preferences.h"

namespace Quillora::GamePlay {

namespace {
Platform::Preferences& Prefs() { return Platform::Preferences::Instance(); }
}  // namespace

bool ReaderSettings::AutoAdvance() { return Prefs().GetInt(KEY_AUTO_ADVANCE, 0) != 0; }
void ReaderSettings::SetAutoAdvance(bool on) { Prefs().SetInt(KEY_AUTO_ADVANCE, on ? 1 : 0); }

int ReaderSettings::AutoAdvanceSpeedStep() {
    // Clamped on reading as well as on writing, because the stored number indexes a table: a
    // stored 9 reads as 2.
    return std::clamp(Prefs().GetInt(KEY_AUTO_ADVANCE_SPEED, NORMAL), 0, AUTO_ADVANCE_SPEEDS - 1);
}
void ReaderSettings::SetAutoAdvanceSpeedStep(int step) {
    Prefs().SetInt(KEY_AUTO_ADVANCE_SPEED, std::clamp(step, 0, AUTO_ADVANCE_SPEEDS - 1));
}
float ReaderSettings::AutoAdvanceSpeed() {
    static constexpr float factors[AUTO_ADVANCE_SPEEDS] = {0.6f, 1.f, 1.6f};
    return factors[AutoAdvanceSpeedStep()];
}

int ReaderSettings::TextSpeedStep() { return std::clamp(Prefs().GetInt(KEY_TEXT_SPEED, NORMAL), 0, TEXT_SPEEDS - 1); }
void ReaderSettings::SetTextSpeedStep(int step) {
    Prefs().SetInt(KEY_TEXT_SPEED, std::clamp(step, 0, TEXT_SPEEDS - 1));
}
float ReaderSettings::CharacterInterval(int step) {
    static constexpr float intervals[TEXT_SPEEDS] = {0.06f, 0.03f, 0.012f, 0.f};
    // The step comes from the caller, so it is clamped here too: 1 gives 0.03 s, and 7 becomes 3,
    // which gives 0.
    return intervals[std::clamp(step, 0, TEXT_SPEEDS - 1)];
}

const char* ReaderSettings::SpeedLabelKey(int step) {
    static constexpr const char* keys[TEXT_SPEEDS] = {"SPEED_SLOW", "SPEED_NORMAL", "SPEED_FAST", "SPEED_INSTANT"};
    return keys[std::clamp(step, 0, TEXT_SPEEDS - 1)];
}

int ReaderSettings::TextSizeStep() { return std::clamp(Prefs().GetInt(KEY_TEXT_SIZE, NORMAL), 0, TEXT_SIZES - 1); }
void ReaderSettings::SetTextSizeStep(int step) { Prefs().SetInt(KEY_TEXT_SIZE, std::clamp(step, 0, TEXT_SIZES - 1)); }
float ReaderSettings::TextSizeFactor(int step) {
    static constexpr float factors[TEXT_SIZES] = {0.85f, 1.f, 1.2f, 1.4f};
    return factors[std::clamp(step, 0, TEXT_SIZES - 1)];
}
const char* ReaderSettings::SizeLabelKey(int step) {
    static constexpr const char* keys[TEXT_SIZES] = {"SIZE_SMALL", "SIZE_NORMAL", "SIZE_LARGE", "SIZE_LARGEST"};
    return keys[std::clamp(step, 0, TEXT_SIZES - 1)];
}

bool ReaderSettings::ReadAloud() { return Prefs().GetInt(KEY_READ_ALOUD, 0) != 0; }
void ReaderSettings::SetReadAloud(bool on) { Prefs().SetInt(KEY_READ_ALOUD, on ? 1 : 0); }
bool ReaderSettings::Captions() { return Prefs().GetInt(KEY_CAPTIONS, 0) != 0; }
void ReaderSettings::SetCaptions(bool on) { Prefs().SetInt(KEY_CAPTIONS, on ? 1 : 0); }

}  // namespace Quillora::GamePlay
