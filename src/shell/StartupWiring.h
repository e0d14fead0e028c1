#pragma once

namespace Quillora {

// Connects the start-up flow to the subsystems it needs: installs this build's start-up
// services (the root creates the asset cache and starts the menu music), downloaded language
// files are read from the cache, and the energy read-outs follow the session state. Safe to
// call more than once; services or sources someone else installed are kept.
void InstallStartupWiring();

}  // namespace Quillora
