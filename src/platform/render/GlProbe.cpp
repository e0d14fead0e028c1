#include "platform/render/GlProbe.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/http/CurlLibrary.h"

namespace Platform {

namespace {
constexpr unsigned kGlVendor = 0x1F00;
constexpr unsigned kGlRenderer = 0x1F01;
}  // namespace

AccelerationTable::Probe GlProbe::RunHere() {
    AccelerationTable::Probe p;
    SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return p;
    if (SDL_GLContext ctx = SDL_GL_CreateContext(w)) {
        using GetString = const unsigned char* (*)(unsigned);
        auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (get) {
            auto text = [&](unsigned name) {
                const unsigned char* s = get(name);
                return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
            };
            p.glAvailable = true;
            p.glRenderer = text(kGlRenderer);
            p.glVendor = text(kGlVendor);
        }
        SDL_GL_DeleteContext(ctx);
    }
    SDL_DestroyWindow(w);
    return p;
}

GlProbe::Pending GlProbe::Start() {
    Pending pending;
    AccelerationTable::Probe& p = pending.ready;
    if (const char* forced = std::getenv("QUILLORA_RENDERER")) p.forced = forced;
    if (!p.forced.empty()) return pending;
    // A child would share a display connection already open: ask here then.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        p = RunHere();
        return pending;
    }
    // A GL driver that rasterises on the CPU maps tens of megabytes that stay for the whole
    // run once loaded; asking in a child process keeps them out of ours. The child has its
    // own display connection (ours is not opened yet) and answers on a pipe: "1", renderer
    // and vendor lines, or "0" without GL.
    CurlLibrary::WaitForPreload();
    int fds[2];
    if (pipe(fds) != 0) return pending;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string answer = "0\n";
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            AccelerationTable::Probe c = RunHere();
            if (c.glAvailable) answer = "1\n" + c.glRenderer + '\n' + c.glVendor + '\n';
        }
        (void)!write(fds[1], answer.data(), answer.size());
        _exit(0);
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        return pending;
    }
    pending.fd = fds[0];
    pending.child = child;
    return pending;
}

AccelerationTable::Probe GlProbe::Finish(Pending& pending) {
    AccelerationTable::Probe p = pending.ready;
    if (pending.fd < 0) return p;
    std::string answer;
    char buf[512];
    pollfd pfd{pending.fd, POLLIN, 0};
    auto complete = [&answer] {
        const size_t lines = static_cast<size_t>(std::count(answer.begin(), answer.end(), '\n'));
        return (lines >= 1 && answer[0] == '0') || lines >= 3;
    };
    // A display that does not answer must not hold up the start: no GL then. The answer is
    // taken as soon as it is whole: the child's exit (unmapping its GL driver) is not waited for.
    while (!complete() && poll(&pfd, 1, 5000) > 0) {
        const ssize_t n = read(pending.fd, buf, sizeof buf);
        if (n <= 0) break;
        answer.append(buf, static_cast<size_t>(n));
    }
    close(pending.fd);
    pending.fd = -1;
    const pid_t child = pending.child;
    if (complete()) {
        // Reaped once it has gone, off this thread.
        if (waitpid(child, nullptr, WNOHANG) == 0) std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    } else {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    if (!complete() || answer[0] != '1') return p;
    const size_t first = answer.find('\n');
    const size_t second = answer.find('\n', first + 1);
    p.glAvailable = true;
    p.glRenderer = answer.substr(first + 1, second - first - 1);
    p.glVendor = answer.substr(second + 1, answer.find('\n', second + 1) - second - 1);
    return p;
}

AccelerationTable::Probe GlProbe::Run() {
    Pending pending = Start();
    return Finish(pending);
}

}  // namespace Platform
