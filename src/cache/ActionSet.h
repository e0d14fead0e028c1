#pragma once

#include <functional>
#include <string>

namespace Quillora::Helpers {

// Bookkeeping of one running batch.
struct ActionSet {
    // true when no download of the batch failed; required.
    std::function<void(bool)> finishEvent;
    // (url, done, total); may be empty.
    std::function<void(const std::string&, int, int)> progressEvent;
    // Downloads started and not yet finished.
    int count = 0;
    // Downloads finished, successful or not.
    int progressCnt = 0;
    int allCnt = 0;
    int errorCount = 0;

    void Consume() {
        --count;
        ++progressCnt;
    }
};

}  // namespace Quillora::Helpers
