#include "stage/ReducedMotion.h"

#include "platform/storage/Preferences.h"

namespace Quillora::GamePlay {

bool ReducedMotion::Enabled() { return Platform::Preferences::Instance().GetInt(KEY, 0) != 0; }
void ReducedMotion::SetEnabled(bool on) { Platform::Preferences::Instance().SetInt(KEY, on ? 1 : 0); }

}  // namespace Quillora::GamePlay
