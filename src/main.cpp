#include <cstdio>
#include <cstring>

#include "app/AppInfo.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("%s %s\n", Quillora::AppInfo::Name(), Quillora::AppInfo::Version());
            return 0;
        }
    }
    std::printf("%s %s: engine not wired yet\n", Quillora::AppInfo::Name(), Quillora::AppInfo::Version());
    return 0;
}
