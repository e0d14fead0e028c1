#pragma once

#include "app/DefaultStartupServices.h"

namespace Quillora {

// The start-up services of this build: the asset cache and the menu music; the rest keep
// their stand-ins until their subsystems arrive.
class ShellStartupServices : public DefaultStartupServices {
public:
    static ShellStartupServices& Shared();

    void CreateAssetCache() override;
    void StartBackgroundMusic() override;
};

}  // namespace Quillora
