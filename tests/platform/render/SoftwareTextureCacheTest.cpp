#include "platform/render/SoftwareTextureCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace Platform {
namespace {

SoftwareTextureCache::ScaledKey KeyFor(const Texture& t, int dw, int dh) {
    return {t.id(), t.version(), 0, 0, t.width(), t.height(), dw, dh};
}

TEST(SoftwareTextureCache, ScaledCopiesStayWithinTheirBudgetAndKeepNoFullSizeCopy) {
    SoftwareTextureCache cache;
    const size_t copy = 50 * 50 * 4;
    cache.SetScaledBudget(3 * copy);
    std::vector<TexturePtr> pictures;
    for (int i = 0; i < 6; ++i) pictures.push_back(Texture::Create(200, 200, Color::RGBA8(10 * i, 0, 0)));
    // Six pictures drawn in one frame, each only at a smaller size.
    for (const auto& p : pictures) {
        const auto& e = cache.GetScaled(p, KeyFor(*p, 50, 50));
        EXPECT_EQ(e.premul.width, 50);
        EXPECT_TRUE(e.opaque);
    }
    EXPECT_EQ(cache.Copies(), 6u) << "a picture drawn only resized keeps no full-size copy";
    cache.EndFrame();
    EXPECT_LE(cache.ScaledBytes(), 3 * copy);
    // The most recently used survive; the evicted are made again, with the same pixels.
    const auto& again = cache.GetScaled(pictures[0], KeyFor(*pictures[0], 50, 50));
    EXPECT_EQ(again.premul.Row(10)[0], 0);
    const auto& last = cache.GetScaled(pictures[5], KeyFor(*pictures[5], 50, 50));
    EXPECT_EQ(last.premul.Row(10)[0], 50);
}

}  // namespace
}  // namespace Platform
