#pragma once

namespace Quillora {

// Position in the fallback chain of advert units, best paying first.
enum class PlacementPriority { High = 0, Medium = 1, Current = 2, Low = 3 };

}  // namespace Quillora
