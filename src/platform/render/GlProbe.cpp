#include "platform/render/GlProbe.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

AccelerationTable::Probe GlProbe::Run() {
    AccelerationTable::Probe p;
    if (const char* forced = std::getenv("QUILLORA_RENDERER")) p.forced = forced;
    if (!p.forced.empty()) return p;
    // A child would share a display connection already open: ask here then.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return RunHere();
    // A GL driver that rasterises on the CPU maps tens of megabytes that stay for the whole
    // run once loaded; asking in a child process keeps them out of ours. The child has its
    // own display connection (ours is not opened yet) and answers on a pipe.
    int fds[2];
    if (pipe(fds) != 0) return p;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string answer;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            AccelerationTable::Probe c = RunHere();
            if (c.glAvailable) answer = c.glRenderer + '\n' + c.glVendor + '\n';
        }
        (void)!write(fds[1], answer.data(), answer.size());
        _exit(0);
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        return p;
    }
    std::string answer;
    char buf[512];
    pollfd pfd{fds[0], POLLIN, 0};
    // A display that does not answer must not hold up the start: no GL then.
    while (poll(&pfd, 1, 5000) > 0) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        answer.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (waitpid(child, nullptr, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    const size_t nl = answer.find('\n');
    if (nl == std::string::npos) return p;
    p.glAvailable = true;
    p.glRenderer = answer.substr(0, nl);
    p.glVendor = answer.substr(nl + 1, answer.find('\n', nl + 1) - nl - 1);
    return p;
}

}  // namespace Platform
