/*
 * Finds the screen regions that differ between two draw lists. Compute compares the lists layer by
 * layer, DiffCommands collects the bounds of commands without a partner in the other list, and
 * Merge reduces those bounds to a few rectangles. A change that can't be confined to rectangles,
 * such as a new clear colour, layer count or effect, ends the comparison early with a full redraw.
 */
#include "platform/render/DamageTracker.h"

#include <algorithm>
#include <cstdint>

#include "platform/render/QuadRasterizer.h"

namespace Platform {

namespace {

// Widened before multiplying, so the product of two large sides does not overflow an int.
int64_t Area(RectInt r) { return IsEmpty(r) ? 0 : static_cast<int64_t>(r.width) * r.height; }

// Marks the commands of a and b that are not part of their longest common subsequence.
void DiffCommands(const std::vector<DrawCmd>& a, const std::vector<DrawCmd>& b, std::vector<RectInt>& out) {
    // The common start and end are trimmed first. For A B C against A C only B is left, so the
    // table below is not needed.
    size_t start = 0;
    while (start < a.size() && start < b.size() && a[start] == b[start]) ++start;
    size_t endA = a.size(), endB = b.size();
    while (endA > start && endB > start && a[endA - 1] == b[endB - 1]) --endA, --endB;
    const size_t n = endA - start, m = endB - start;
    // Caps the table's time and memory: 500 by 500 commands still use it, 501 by 500 report all
    // the remaining commands as changed. The cap also keeps the lengths within uint16_t, since the
    // shorter side has at most 500 commands.
    if (n == 0 || m == 0 || n * m > 250000) {
        for (size_t i = start; i < endA; ++i) out.push_back(QuadRasterizer::Bounds(a[i]));
        for (size_t j = start; j < endB; ++j) out.push_back(QuadRasterizer::Bounds(b[j]));
        return;
    }
    // Cell (i, j) holds the common length of the tails starting at i and j. The extra row and
    // column stay zero as the base case, so filling runs backwards.
    std::vector<uint16_t> lcs((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint16_t& { return lcs[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) = a[start + i] == b[start + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    // Walks forward through the table, dropping the command whose removal keeps the longer common
    // tail.
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (a[start + i] == b[start + j]) {
            ++i, ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            out.push_back(QuadRasterizer::Bounds(a[start + i++]));
        } else {
            out.push_back(QuadRasterizer::Bounds(b[start + j++]));
        }
    }
    for (; i < n; ++i) out.push_back(QuadRasterizer::Bounds(a[start + i]));
    for (; j < m; ++j) out.push_back(QuadRasterizer::Bounds(b[start + j]));
}

bool SpreadsPixels(const std::vector<ImageEffect>& effects) {
    for (const auto& e : effects)
        if (e.kind == ImageEffect::Kind::Blur && e.amount > 0.f && e.blurSize >= 0.5f) return true;
    return false;
}

}  // namespace

std::vector<RectInt> DamageTracker::Merge(std::vector<RectInt> rects, int width, int height) {
    const RectInt screen{0, 0, width, height};
    std::vector<RectInt> out;
    for (auto r : rects) {
        r = Intersect(r, screen);
        if (!IsEmpty(r)) out.push_back(r);
    }
    // Each join restarts the search, because the grown rectangle may now reach one already
    // checked. Two 10x10 rectangles with a 20 pixel gap in a row have a 40x10 union: 400 is below
    // 100 + 100 + 4096, so they join.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < out.size() && !merged; ++i)
            for (size_t j = i + 1; j < out.size(); ++j) {
                RectInt u = Union(out[i], out[j]);
                // Joining costs the uncovered area it adds; a separate pass costs per-row overhead.
                if (Area(u) <= Area(out[i]) + Area(out[j]) + 64 * 64 || !IsEmpty(Intersect(out[i], out[j]))) {
                    out[i] = u;
                    out.erase(out.begin() + static_cast<long>(j));
                    merged = true;
                    break;
                }
            }
    }
    // Overlapping pairs have all been joined by now, so the sum counts no pixel twice. From 70
    // percent of the screen on, one full pass replaces the list.
    int64_t total = 0;
    for (const auto& r : out) total += Area(r);
    if (total * 10 >= Area(screen) * 7) return {screen};
    return out;
}

DamageTracker::Damage DamageTracker::Compute(const DrawList* prev, const DrawList& next, int width, int height) {
    Damage d;
    // Layers start as changed, so an early return leaves those not yet compared marked for
    // redrawing.
    d.layerChanged.assign(next.layers.size(), true);
    if (!prev || !(prev->clearColor == next.clearColor) || prev->layers.size() != next.layers.size()) {
        d.full = true;
        return d;
    }
    std::vector<RectInt> rects;
    for (size_t i = 0; i < next.layers.size(); ++i) {
        const DrawLayer& a = prev->layers[i];
        const DrawLayer& b = next.layers[i];
        if (!(a.effects == b.effects)) {
            d.full = true;
            return d;
        }
        size_t before = rects.size();
        DiffCommands(a.cmds, b.cmds, rects);
        // Judged before Merge clips anything: a change wholly off screen still marks its layer.
        d.layerChanged[i] = rects.size() != before;
        // A blurred layer's pixels depend on their neighbours: any change redraws everything.
        if (d.layerChanged[i] && SpreadsPixels(b.effects)) {
            d.full = true;
            return d;
        }
    }
    d.rects = Merge(std::move(rects), width, height);
    if (d.rects.size() == 1 && d.rects[0] == RectInt{0, 0, width, height}) d.full = true;
    return d;
}

}  // namespace Platform
