/*
 * Loads a library once and looks up its symbols; error_ keeps the latest failure and is not
 * cleared by a later success.
 */
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

namespace Platform {

bool SharedLibrary::Open(const std::string& soname) {
    if (handle_) return true;
    // RTLD_NOW resolves functions here, so a missing one fails Open, not a later call.
    handle_ = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = "cannot load " + soname + (why ? std::string(": ") + why : std::string());
    }
    return handle_ != nullptr;
}

void* SharedLibrary::Find(const char* symbol) {
    if (!handle_) return nullptr;
    void* address = dlsym(handle_, symbol);
    if (!address) error_ = std::string("missing ") + symbol + " in a loaded library";
    return address;
}

}  // namespace Platform
