#pragma once

namespace Quillora {

// Connects the start-up flow to the subsystems it needs: installs this build's start-up
// services (the root creates the asset cache and starts the menu music), downloaded language
// files are read from the cache, step sounds play through the cache, and the energy read-outs follow the session state.
// Safe to call more than once; services or sources someone else installed are kept.
void InstallStartupWiring();
// Story step sounds: the audio manager asks the asset cache, which hands the decoded clip
// back to the manager's scene channel.
void InstallSceneSounds();

}  // namespace Quillora
