#pragma once

// The column layout lives with its row twin; both share one algorithm.
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
