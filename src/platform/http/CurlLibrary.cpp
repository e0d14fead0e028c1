#include "platform/http/CurlLibrary.h"

#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/SharedLibrary.h"

namespace Platform {

namespace {

struct CurlLoaded {
    SharedLibrary lib;
    CurlApi api;
    bool ok = false;

    CurlLoaded() {
        ok = lib.Open("libcurl.so.4");
#define QUILLORA_CURL_BIND(name) ok = ok && Bind(lib, api.name, "curl_" #name);
        QUILLORA_CURL_FUNCTIONS(QUILLORA_CURL_BIND)
#undef QUILLORA_CURL_BIND
        // Before the first handle, on one thread; left to the process's end.
        if (ok) ok = api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!ok) LogError("HTTP is unavailable: " + (lib.error().empty() ? "libcurl did not start" : lib.error()));
    }
};

// Waits (on the static's guard) while another thread is still loading.
CurlLoaded& Loaded() {
    static CurlLoaded loaded;
    return loaded;
}

// The loading thread, joined at exit so it never outlives the program's statics.
struct CurlPreloader {
    std::thread thread;
    ~CurlPreloader() {
        if (thread.joinable()) thread.join();
    }
};

CurlPreloader& Preloader() {
    static CurlPreloader preloader;
    return preloader;
}

std::once_flag& PreloadOnce() {
    static std::once_flag once;
    return once;
}

}  // namespace

void CurlLibrary::Preload() {
    CurlPreloader& preloader = Preloader();
    std::call_once(PreloadOnce(), [&preloader] { preloader.thread = std::thread([] { (void)Loaded(); }); });
}

void CurlLibrary::WaitForPreload() {
    // The main thread alone starts and joins the loading thread.
    CurlPreloader& preloader = Preloader();
    if (preloader.thread.joinable()) preloader.thread.join();
}

const CurlApi* CurlLibrary::Api() {
    CurlLoaded& loaded = Loaded();
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace Platform
