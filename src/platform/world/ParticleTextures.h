#pragma once

#include "platform/gfx/Texture.h"

namespace Platform {

// Procedural white pictures for particles without a sprite of their own; tinted by the
// particle colour. Made once and shared.
namespace ParticleTextures {

// Round dot with a soft edge (snow, sparks, embers).
const TexturePtr& SoftDot();
// Thin vertical line fading at both ends (rain), to be stretched along the velocity.
const TexturePtr& Streak();

}  // namespace ParticleTextures
}  // namespace Platform
