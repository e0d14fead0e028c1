/*
 * Chooses the concrete renderer for each kind of output, so callers work through the Renderer
 * interface alone.
 */
#include "platform/render/RendererFactory.h"

#include "platform/render/SdlRenderer.h"
#include "platform/render/SoftwareRenderer.h"

namespace Platform {

std::unique_ptr<Renderer> RendererFactory::CreateSoftware(int width, int height) {
    return std::make_unique<SoftwareRenderer>(width, height);
}

std::unique_ptr<Renderer> RendererFactory::CreateWindowed(const std::string& title, int width, int height,
                                                          std::string* error) {
    return SdlRenderer::Create(title, width, height, error);
}

// Create applies the driver name only if SDL video is not running yet; otherwise the hidden window
// opens on the driver already in use.
std::unique_ptr<Renderer> RendererFactory::CreateOffscreenGl(int width, int height, std::string* error) {
    SdlRenderer::Options o;
    o.hidden = true;
    o.videoDriver = "offscreen";
    return SdlRenderer::Create("offscreen", width, height, o, error);
}

}  // namespace Platform
