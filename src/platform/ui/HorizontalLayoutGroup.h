#pragma once

// The row layout lives with its column twin; both share one algorithm.
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
