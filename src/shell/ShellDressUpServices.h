#pragma once

#include "dressup/DressUpServices.h"

namespace Quillora {

// The dress-up screen's needs in this build: content events go to the social network and analytics, the navigation
// panel is the home's side panel, and the coins switch is the remote configuration's.
class ShellDressUpServices : public Assets::Scripts::DressUp::DressUpServices {
public:
    static ShellDressUpServices& Shared();

    void TrackContentEvent(const std::string& name, const std::string& detail) override;
    void UpdatePanelState() override;
    bool IsCoinsEnabled() const override;
};

}  // namespace Quillora
