#pragma once

#include <curl/curl.h>

namespace Platform {

// The libcurl functions the game calls. libcurl and the libraries it needs take longer to link
// than the rest of the program's start together, so the program does not link them: they are
// opened on a background thread as the HTTP client is made, while the first frame is built,
// and the first transfer waits for them (or loads them itself when nothing preloaded).
#define QUILLORA_CURL_FUNCTIONS(X)                                                                           \
    X(global_init)                                                                                           \
    X(easy_init)                                                                                             \
    X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_perform) X(easy_strerror) X(easy_escape) X(free)   \
        X(slist_append) X(slist_free_all) X(multi_init) X(multi_cleanup) X(multi_setopt) X(multi_add_handle) \
            X(multi_remove_handle) X(multi_perform) X(multi_poll) X(multi_wakeup) X(multi_info_read)

struct CurlApi {
#define QUILLORA_CURL_SLOT(name) decltype(&::curl_##name) name = nullptr;
    QUILLORA_CURL_FUNCTIONS(QUILLORA_CURL_SLOT)
#undef QUILLORA_CURL_SLOT
};

class CurlLibrary {
public:
    // Starts opening libcurl on a background thread (once; later calls do nothing).
    static void Preload();
    // Returns once a load started by Preload has ended. Call before a fork whose child goes on
    // without exec: a child forked while this thread is inside the dynamic loader would find
    // the loader locked for good.
    static void WaitForPreload();
    // The loaded functions (waits for a load in progress), or nullptr when libcurl is missing
    // (logged once).
    static const CurlApi* Api();
};

}  // namespace Platform
