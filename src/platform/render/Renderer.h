#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/render/DrawList.h"

namespace Platform {

// Back end that turns a DrawList into pixels. Scene objects never draw themselves:
// they record DrawCmds, and a Renderer (SDL window or offscreen software) executes them.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual std::string Name() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void Resize(int width, int height) = 0;
    // Draws the frame and presents it (window) or keeps it (offscreen).
    virtual void Render(const DrawList& list) = 0;
    // The last rendered frame, RGBA.
    virtual bool ReadPixels(Bitmap& out) = 0;
    // Pictures the last Render left out because their first decode is on its way (the frame
    // after their arrival draws them); a screenshot waits for them instead.
    virtual std::vector<TexturePtr> TakeMissingPictures() { return {}; }
    // Frames that produced a new picture; a list equal to the previous one draws nothing.
    uint64_t FramesRendered() const { return framesRendered_; }

protected:
    uint64_t framesRendered_ = 0;
};

}  // namespace Platform
