#pragma once

#include "home/DefaultHomeServices.h"

namespace Quillora {

// The home services of this build: a started chapter hands over to the chapter title
// curtain and the navigation's dress-up entry opens the shop; the rest keep their stand-ins
// until their subsystems arrive.
class ShellHomeServices : public Home::DefaultHomeServices {
public:
    static ShellHomeServices& Shared();

    bool OpenChapterTitle(const std::vector<std::string>& parameters) override;
    CustomScreen* DestinationScreen(Home::HomeDestination destination) override;
};

}  // namespace Quillora
