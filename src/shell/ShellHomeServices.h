#pragma once

#include "home/DefaultHomeServices.h"

namespace Quillora {

// The home services of this build: a started chapter hands over to the chapter title
// curtain; the rest keep their stand-ins until their subsystems arrive.
class ShellHomeServices : public Home::DefaultHomeServices {
public:
    static ShellHomeServices& Shared();

    bool OpenChapterTitle(const std::vector<std::string>& parameters) override;
};

}  // namespace Quillora
