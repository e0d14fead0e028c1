/*
 * Opens the four FFmpeg libraries and fills one table with their functions, all in the constructor
 * of a static inside LoadAvApi. The outcome is final for the run: a failed first load is not tried
 * again, and later callers get the same message.
 */
#include "platform/video/AvLibraries.h"

#include <mutex>

#include "platform/core/SharedLibrary.h"

namespace Platform {

namespace {

struct AvLoaded {
    // Held next to the table, because its pointers are usable only while the libraries stay open.
    SharedLibrary avutil, avformat, avcodec, swscale;
    AvApi api;
    std::string error;
    bool ok = false;

    AvLoaded() {
        // The sonames of the major versions this program was compiled against.
        ok = avutil.Open("libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR)) &&
             avcodec.Open("libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR)) &&
             avformat.Open("libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR)) &&
             swscale.Open("libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR));
        if (!ok) {
            for (SharedLibrary* lib : {&avutil, &avcodec, &avformat, &swscale})
                if (!lib->error().empty()) error = lib->error();
            return;
        }
// Once one function is missing the remaining binds are skipped, so error names the first failure.
#define QUILLORA_AV_BIND(lib, name) \
    if (ok && !Bind(lib, api.name, #name)) ok = false, error = lib.error();
        QUILLORA_AV_FUNCTIONS(QUILLORA_AV_BIND)
#undef QUILLORA_AV_BIND
    }
};

}  // namespace

const AvApi* LoadAvApi(std::string& why) {
    static AvLoaded loaded;  // initialised once, safely across threads
    if (!loaded.ok) why = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace Platform
