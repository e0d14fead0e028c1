#pragma once

#include <string>

#include <espeak-ng/speak_lib.h>

namespace Platform {

// The espeak-ng functions speech calls, loaded on the first line read aloud rather than at
// launch (the library brings its own audio stack along).
struct EspeakApi {
    decltype(&::espeak_Initialize) Initialize = nullptr;
    decltype(&::espeak_SetSynthCallback) SetSynthCallback = nullptr;
    decltype(&::espeak_SetVoiceByName) SetVoiceByName = nullptr;
    decltype(&::espeak_Synth) Synth = nullptr;
    decltype(&::espeak_Synchronize) Synchronize = nullptr;
};

// The loaded table, or nullptr with `why`; the first call loads.
const EspeakApi* LoadEspeakApi(std::string& why);

}  // namespace Platform
