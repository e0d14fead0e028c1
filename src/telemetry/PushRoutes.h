#pragma once

namespace Quillora {

// The screens a tapped notification may open, through the tab bar's entries. The
// composition root implements it over the tab bar.
class PushRoutes {
public:
    virtual ~PushRoutes() = default;
    virtual bool TabBarExists() = 0;
    virtual bool IsDressUpEnabled() = 0;
    virtual void OpenFreeEnergy() = 0;
    virtual void OpenDressUp() = 0;
};

}  // namespace Quillora
