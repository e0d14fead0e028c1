#pragma once

#include <string>

namespace Platform {

// A system library opened on first use instead of at launch: libraries with large dependency
// trees (video decoding, speech) would otherwise cost every start tens of milliseconds of
// dynamic linking. The library stays loaded for the rest of the run.
class SharedLibrary {
public:
    // Opens `soname` ("libavcodec.so.59"); false (with error()) when it is missing.
    bool Open(const std::string& soname);
    // The address of `symbol`, or nullptr (with error()).
    void* Find(const char* symbol);
    const std::string& error() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

// Fills `slot` (a function pointer) with `symbol` from `lib`; false when it is missing.
template <class Fn>
bool Bind(SharedLibrary& lib, Fn& slot, const char* symbol) {
    slot = reinterpret_cast<Fn>(lib.Find(symbol));
    return slot != nullptr;
}

}  // namespace Platform
