/*
 * Draws a DrawList through SDL into a kept target texture and copies that texture to the window.
 * Render matches the target to the window size, asks DamageTracker what changed, rebuilds changed
 * effect layers off screen, then repaints the damaged rectangles and presents. Plain layers go
 * through DrawCommands, which merges neighbouring quads and gets each picture from Upload; the SDL
 * copy lives in the Texture's backend slot, tied to this renderer by a weak token. SDL's render
 * target and clip rectangle are state shared by these steps, and DrawCommands leaves its last clip
 * behind.
 */
#include "platform/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/gfx/ImageOps.h"
#include "platform/render/PixelRows.h"
#include "platform/render/QuadRasterizer.h"

namespace Platform {

namespace {

// The uploaded copy of a texture; gone with the texture, or with the renderer if that goes first.
struct SdlTextureData : Texture::BackendData {
    SDL_Texture* texture = nullptr;
    SDL_Renderer* owner = nullptr;
    // Expires when the owner is destroyed. The owner address alone is not enough, since a later
    // renderer may be allocated at the same one.
    std::weak_ptr<bool> ownerAlive;
    int width = 0, height = 0;
    RectInt content{};  // non-transparent pixels: the rest costs fill rate and shows nothing
    bool opaque = false;
    ~SdlTextureData() override {
        if (texture && !ownerAlive.expired()) SDL_DestroyTexture(texture);
    }
};

// An effect with amount 0 counts as none, so such a layer is drawn straight from its commands.
// Render and DrawRegion must both decide by this test, or DrawRegion would look for a texture that
// was never built.
bool HasEffects(const DrawLayer& layer) {
    return std::any_of(layer.effects.begin(), layer.effects.end(), [](const ImageEffect& e) { return e.amount > 0.f; });
}

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

void SetError(std::string* error, const std::string& m) {
    if (error) *error = m;
}

// Shrinks the quad and its texture coordinates to the texture's visible pixels, so a character
// picture with wide empty margins costs only its figure. False when nothing is visible.
bool TrimToContent(const DrawCmd& cmd, Vector2 q[4], float& u0, float& v0, float& u1, float& v1) {
    // Needs a successful Upload just before: the backend is cast unchecked and its size and
    // content are read.
    const auto* data = static_cast<const SdlTextureData*>(cmd.texture->backend.get());
    const float tw = static_cast<float>(data->width), th = static_cast<float>(data->height);
    if (IsEmpty(data->content)) return false;
    // A mirrored or zero-size uv range is drawn untrimmed; the min and max below assume u0 < u1
    // and v0 < v1.
    if (cmd.uv.width <= 0 || cmd.uv.height <= 0) return true;
    const float cu0 = data->content.x / tw, cu1 = (data->content.x + data->content.width) / tw;
    const float cv0 = data->content.y / th, cv1 = (data->content.y + data->content.height) / th;
    const float nu0 = std::max(u0, cu0), nu1 = std::min(u1, cu1), nv0 = std::max(v0, cv0), nv1 = std::min(v1, cv1);
    if (nu1 <= nu0 || nv1 <= nv0) return false;
    // Corners as bilinear positions over the original quad (exact for any parallelogram).
    auto at = [&](float s, float t) { return q[0] + (q[1] - q[0]) * s + (q[3] - q[0]) * t; };
    // Where the visible part starts and ends, as fractions of the quad. With a 100 pixel wide
    // texture, content from 25 to 75 and u from 0 to 1, s0 is 0.25 and s1 is 0.75, so a quad from
    // x 0 to 200 shrinks to 50 to 150.
    const float s0 = (nu0 - u0) / (u1 - u0), s1 = (nu1 - u0) / (u1 - u0);
    const float t0 = (nv0 - v0) / (v1 - v0), t1 = (nv1 - v0) / (v1 - v0);
    Vector2 n[4] = {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)};
    for (int i = 0; i < 4; ++i) q[i] = n[i];
    u0 = nu0;
    u1 = nu1;
    v0 = nv0;
    v1 = nv1;
    return true;
}

}  // namespace

// Starts SDL video if needed, opens the window, then tries an accelerated renderer before the
// software one. Each early return destroys r, whose destructor releases just what was set up so
// far, because unset handles stay null.
std::unique_ptr<SdlRenderer> SdlRenderer::Create(const std::string& title, int width, int height,
                                                 const Options& options, std::string* error) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (!options.videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            SetError(error, std::string("cannot start SDL video: ") + SDL_GetError());
            return nullptr;
        }
        r->ownsVideo_ = true;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!r->window_) {
        SetError(error, std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    if (options.allowAccelerated)
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    r->accelerated_ = r->renderer_ != nullptr;
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        SetError(error, std::string("cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0) r->name_ = std::string("sdl-") + info.name;
    // The stored size is still 0 by 0 and the output is taken as at least 1 by 1, so this first
    // call always sets the size and tries to create frame_.
    r->FollowWindowSize();
    return r;
}

SdlRenderer::~SdlRenderer() {
    *alive_ = false;
    alive_.reset();  // uploaded copies must not free their textures after the renderer has
    for (SDL_Texture* t : effectTextures_)
        if (t) SDL_DestroyTexture(t);
    if (scratch_) SDL_DestroyTexture(scratch_);
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlRenderer::Name() const { return name_.empty() ? "sdl" : name_; }

bool SdlRenderer::FollowWindowSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    w = std::max(1, w);
    h = std::max(1, h);
    // An unchanged size normally ends here. When the target could not be created and a frame has
    // been drawn since, it goes on and tries again.
    if (w == width_ && h == height_ && (frame_ || !hasPrev_)) return false;
    width_ = w;
    height_ = h;
    auto drop = [](SDL_Texture*& t) {
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
    };
    drop(frame_);
    drop(scratch_);
    for (auto& t : effectTextures_) drop(t);
    effectTextures_.clear();
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frame_) LogWarning(std::string("no render target, every frame is drawn whole: ") + SDL_GetError());
    // The new target holds no picture yet, so the next frame must not be compared with the
    // previous list.
    hasPrev_ = false;
    return true;
}

void SdlRenderer::Resize(int width, int height) {
    SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
    FollowWindowSize();
}

// Returns the SDL copy of the command's picture, making or refreshing it when the texture's
// version has moved on. Null means skip the command: the picture is still being decoded, has no
// pixels, or SDL could not create a texture.
SDL_Texture* SdlRenderer::Upload(const DrawCmd& cmd) {
    const Texture& tex = *cmd.texture;
    auto* data = dynamic_cast<SdlTextureData*>(tex.backend.get());
    if (!data || data->owner != renderer_ || data->ownerAlive.expired()) {
        auto fresh = std::make_unique<SdlTextureData>();
        fresh->owner = renderer_;
        fresh->ownerAlive = alive_;
        data = fresh.get();
        tex.backend = std::move(fresh);
        tex.backendVersion = 0;
    }
    if (tex.backendVersion == tex.version() && data->texture) return data->texture;
    if (!tex.resident() && !tex.wasDecoded() && !tex.failed()) {
        // Decoded on the worker; drawn from the frame after it arrives.
        tex.RequestPixels();
        missing_.push_back(cmd.texture);
        return nullptr;
    }
    const Bitmap& px = tex.pixels();
    if (px.empty()) return nullptr;
    if (!data->texture || data->width != px.width || data->height != px.height) {
        if (data->texture) SDL_DestroyTexture(data->texture);
        data->texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
        if (!data->texture) return nullptr;
        data->width = px.width;
        data->height = px.height;
        SDL_SetTextureBlendMode(data->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(data->texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(data->texture, nullptr, px.rgba.data(), px.width * 4);
    // Starts inverted, so the first visible pixel sets all four bounds. Columns 3 to 6 give a
    // width of 6 - 3 + 1 = 4. If no pixel has alpha, maxY stays -1, content is empty and
    // TrimToContent drops the quad.
    int minX = px.width, minY = px.height, maxX = -1, maxY = -1;
    bool opaque = true;
    for (int y = 0; y < px.height; ++y) {
        const uint8_t* row = px.Row(y);
        for (int x = 0; x < px.width; ++x) {
            uint8_t a = row[x * 4 + 3];
            opaque = opaque && a == 255;
            if (a) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = y;
            }
        }
    }
    data->content = maxY < 0 ? RectInt{} : RectInt{minX, minY, maxX - minX + 1, maxY - minY + 1};
    data->opaque = opaque;
    tex.backendVersion = tex.version();
    // The uploaded copy is the picture now; a decoded one can be decoded again if ever needed.
    tex.ReleasePixels();
    return data->texture;
}

// Draws the commands in order into the current target, limited to region. Only consecutive
// commands with the same texture, clip and opacity share a batch, so the stacking order is kept.
void SdlRenderer::DrawCommands(const std::vector<DrawCmd>& cmds, RectInt region) {
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    SDL_Texture* batchTex = nullptr;
    RectInt batchClip{};
    bool batchOpaque = false;
    auto flush = [&] {
        if (verts.empty()) return;
        // An opaque picture at full colour replaces what is below: skipping the blend saves
        // reading the target, which is most of a software rasterizer's cost.
        if (batchTex) SDL_SetTextureBlendMode(batchTex, batchOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_Rect clip{batchClip.x, batchClip.y, batchClip.width, batchClip.height};
        SDL_RenderSetClipRect(renderer_, &clip);
        SDL_RenderGeometry(renderer_, batchTex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                           static_cast<int>(indices.size()));
        verts.clear();
        indices.clear();
    };
    for (const auto& cmd : cmds) {
        if (cmd.color.a <= 0.f) continue;
        RectInt clip = cmd.clipped ? Intersect(region, cmd.clip) : region;
        // Tested before Upload, so a picture outside the region is neither decoded nor uploaded
        // for it.
        if (IsEmpty(clip) || IsEmpty(Intersect(QuadRasterizer::Bounds(cmd), clip))) continue;
        SDL_Texture* t = cmd.texture ? Upload(cmd) : nullptr;
        if (cmd.texture && !t) continue;
        const SDL_Color c{ToByte(cmd.color.r), ToByte(cmd.color.g), ToByte(cmd.color.b), ToByte(cmd.color.a)};
        const bool opaque = t && c.a == 255 && static_cast<const SdlTextureData*>(cmd.texture->backend.get())->opaque;
        if (!verts.empty() && (t != batchTex || !(clip == batchClip) || opaque != batchOpaque)) flush();
        batchTex = t;
        batchClip = clip;
        batchOpaque = opaque;
        float u0 = cmd.uv.x, v0 = cmd.uv.y, u1 = cmd.uv.x + cmd.uv.width, v1 = cmd.uv.y + cmd.uv.height;
        Vector2 q[4] = {cmd.quad[0], cmd.quad[1], cmd.quad[2], cmd.quad[3]};
        if (t && !TrimToContent(cmd, q, u0, v0, u1, v1)) continue;
        const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        // Two triangles share the diagonal from corner 0 to corner 2. The second quad of a batch
        // has base 4 and adds 4, 5, 6, 4, 6, 7.
        const int base = static_cast<int>(verts.size());
        for (int i = 0; i < 4; ++i) verts.push_back({{q[i].x, q[i].y}, c, uv[i]});
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
    flush();
}

// Draws a layer alone into scratch_, reads it back, applies its effects on the CPU and uploads the
// result as a screen-sized texture. Leaves scratch_ as the render target, so the caller must bind
// its own afterwards.
void SdlRenderer::RebuildEffectLayer(size_t index, const DrawLayer& layer) {
    if (effectTextures_.size() <= index) effectTextures_.resize(index + 1, nullptr);
    if (!scratch_) {
        scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (!scratch_) return;
    }
    SDL_SetRenderTarget(renderer_, scratch_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    DrawCommands(layer.cmds, {0, 0, width_, height_});
    Bitmap px(width_, height_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.rgba.data(), width_ * 4);
    // Blending into a cleared target leaves premultiplied colour behind.
    PixelRows::Unpremultiply(px);
    ImageOps::ApplyEffects(px, layer.effects);
    SDL_Texture*& out = effectTextures_[index];
    if (!out) {
        out = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_, height_);
        if (!out) return;
        SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(out, nullptr, px.rgba.data(), width_ * 4);
}

void SdlRenderer::DrawRegion(const DrawList& list, RectInt region) {
    SDL_Rect clip{region.x, region.y, region.width, region.height};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const Color& cc = list.clearColor;
    SDL_SetRenderDrawColor(renderer_, ToByte(cc.r), ToByte(cc.g), ToByte(cc.b), ToByte(cc.a));
    // A clipped fill, not SDL_RenderClear, which ignores the clip and would wipe the kept picture
    // outside the region. With blending off, a translucent clear colour replaces the old pixels
    // rather than mixing with them.
    SDL_RenderFillRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < list.layers.size(); ++i) {
        const DrawLayer& layer = list.layers[i];
        if (HasEffects(layer)) {
            if (i < effectTextures_.size() && effectTextures_[i]) {
                // DrawCommands may have left a narrower clip from an earlier layer. The effect
                // texture is as large as the screen, so the same rectangle serves as source and
                // destination.
                SDL_RenderSetClipRect(renderer_, &clip);
                SDL_RenderCopy(renderer_, effectTextures_[i], &clip, &clip);
            }
            continue;
        }
        DrawCommands(layer.cmds, region);
    }
}

// Copies all of frame_, not just the damage, because SDL does not promise to keep the back
// buffer's contents after a present. Without frame_ the picture was already drawn to the window's
// back buffer.
void SdlRenderer::PresentFrame() {
    SDL_SetRenderTarget(renderer_, nullptr);
    if (frame_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::Render(const DrawList& list) {
    FollowWindowSize();
    missing_.clear();
    const RectInt screen{0, 0, width_, height_};
    DamageTracker::Damage damage = DamageTracker::Compute(hasPrev_ && frame_ ? &prev_ : nullptr, list, width_, height_);
    if (damage.empty()) return;
    for (size_t i = 0; i < list.layers.size(); ++i) {
        if (!HasEffects(list.layers[i])) continue;
        bool missing = i >= effectTextures_.size() || !effectTextures_[i];
        if (missing || damage.full || damage.layerChanged[i]) RebuildEffectLayer(i, list.layers[i]);
    }
    // Bound only now, because RebuildEffectLayer switches targets; a null frame_ selects the
    // window.
    SDL_SetRenderTarget(renderer_, frame_);
    if (damage.full) DrawRegion(list, screen);
    else
        for (const auto& r : damage.rects) DrawRegion(list, r);
    PresentFrame();
    prev_ = list;
    hasPrev_ = true;
    ++framesRendered_;
}

// Reads from frame_ and then binds the window again. On failure out is still replaced, by a bitmap
// of the screen's size.
bool SdlRenderer::ReadPixels(Bitmap& out) {
    if (!frame_) {
        // Without a kept picture the back buffer after the last present is what there is.
        out = Bitmap(width_, height_);
        return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width_ * 4) == 0;
    }
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    out = Bitmap(width_, height_);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width_ * 4);
    SDL_SetRenderTarget(renderer_, nullptr);
    return rc == 0;
}

}  // namespace Platform
