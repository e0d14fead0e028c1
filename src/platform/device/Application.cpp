/*
 * Holds an atomic quit flag that stays set until ResetQuit, so threads can share it.
 */
#include "platform/device/Application.h"

#include <atomic>

namespace Platform {

namespace {
std::atomic<bool> g_quit{false};
}

void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::ResetQuit() { g_quit = false; }

}  // namespace Platform
