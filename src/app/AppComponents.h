#pragma once

namespace Quillora {

// Makes the application's own components known to the layout loader ("LocalizedLabel").
// Safe to call more than once.
void RegisterAppComponents();

}  // namespace Quillora
