#pragma once

// A reference story server on a free loopback port and a throw-away database, for the
// benchmarks that play against it; `base` stays empty when it did not start.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ChildProcess.h"

struct BenchServer {
    ChildProcess process;
    std::string base;
    std::filesystem::path dir;

    explicit BenchServer(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / ("quillora-bench-" + name + "-" + std::to_string(getpid()))) {
#ifdef QUILLORA_SERVER_BIN
        std::filesystem::create_directories(dir);
        if (process.Start({QUILLORA_SERVER_BIN, "--port", "0", "--db", (dir / "s.db").string()}))
            if (auto l = process.ReadLine(30); l && l->find("http://") != std::string::npos)
                base = l->substr(l->find("http://"));
#endif
    }
    ~BenchServer() {
        process.Stop();
        std::filesystem::remove_all(dir);
    }
};
