#pragma once

namespace Quillora::UI {

// The message box of a full storage; either answer quits the application.
void ShowDiskFullPopup();

}  // namespace Quillora::UI
