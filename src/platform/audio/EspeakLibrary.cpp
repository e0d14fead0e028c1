/*
 * Opens the espeak-ng library once per process, fills a table with its function pointers, and
 * hands the table out only if the library and every function in it were found.
 */
#include "platform/audio/EspeakLibrary.h"

#include "platform/core/SharedLibrary.h"

namespace Platform {

namespace {

struct EspeakLoaded {
    SharedLibrary lib;
    EspeakApi api;
    bool ok = false;

    EspeakLoaded() {
        ok = lib.Open("libespeak-ng.so.1") && Bind(lib, api.Initialize, "espeak_Initialize") &&
             Bind(lib, api.SetSynthCallback, "espeak_SetSynthCallback") &&
             Bind(lib, api.SetVoiceByName, "espeak_SetVoiceByName") && Bind(lib, api.Synth, "espeak_Synth") &&
             Bind(lib, api.Synchronize, "espeak_Synchronize");
    }
};

}  // namespace

const EspeakApi* LoadEspeakApi(std::string& why) {
    // The static keeps a failed load as well, so later calls report failure without trying again.
    static EspeakLoaded loaded;
    if (!loaded.ok) why = loaded.lib.error();
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace Platform
