#pragma once
// Renamed: CPU pixels are `Bitmap` (platform/gfx/Bitmap.h); `Image` is the UI component.
#include "platform/gfx/Bitmap.h"
