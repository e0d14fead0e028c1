#pragma once

#include <map>
#include <string>

#include "platform/ui/ComponentRegistry.h"

namespace Platform {

// Layout factories of the interface components (Image, Text, Button, layout groups, ...).
class BuiltinComponents {
public:
    static void RegisterAll(std::map<std::string, ComponentRegistry::Factory, std::less<>>& table);
};

}  // namespace Platform
