/*
 * Returns the version that the QUILLORA_VERSION macro fixes at compile time.
 */
#include "app/AppInfo.h"

namespace Quillora {

const char* AppInfo::Version() { return QUILLORA_VERSION; }

}  // namespace Quillora
