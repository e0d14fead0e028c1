/*
 * Covers the screen with growing blocks, or with one fading veil under reduced motion, and later
 * uncovers it. Ensure makes the kit switched off; Cover and Reveal switch it on, and the end of a
 * reveal switches it off again. Both lay out the blocks through BuildBlocks, and the wave takes
 * its timing from DelayOf. Each mode first stops the other's tweens and hides its pieces, so the
 * setting may change between a cover and its reveal.
 */
#include "stage/ScreenTransition.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "stage/ReducedMotion.h"
#include "stage/ScreenSize.h"

namespace Quillora::GamePlay {

using Platform::GameObject;
using Platform::Vector2;
using Platform::Vector3;

ScreenTransition* ScreenTransition::Ensure() {
    if (ScreenTransition* t = Instance.Get()) return t;
    Platform::Scene* scene = Platform::Scene::Current();
    if (!scene) return nullptr;
    GameObject* root = scene->CreateRoot("ScreenTransition");
    root->AddComponent<Platform::Canvas>()->sortingOrder = SORTING_ORDER;
    root->transform.Stretch();
    auto* kit = root->AddComponent<ScreenTransition>();
    Instance = kit;
    root->SetActive(false);
    return kit;
}

void ScreenTransition::BuildBlocks() {
    const Vector2 screen = CurrentScreenSize();
    // The blocks are kept until the screen size changes, so their scales carry over from one call
    // to the next. Rebuilt blocks start at scale zero.
    if (screen == builtFor_ && !blocks_.empty()) return;
    for (auto& b : blocks_)
        if (GameObject* g = b.Get()) GameObject::Destroy(g);
    blocks_.clear();
    cells_.clear();
    builtFor_ = screen;
    // Square blocks: a fixed number across the short side, as many as needed along the other.
    const float side = std::min(screen.x, screen.y) / COLUMNS;
    // Both counts round up so that the far edges are covered: 1080 × 1920 gives side 180, 6
    // columns and 11 rows, the last row hanging over the edge.
    const int cols = static_cast<int>(std::ceil(screen.x / side));
    rows_ = static_cast<int>(std::ceil(screen.y / side));
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols; ++c) {
            GameObject* b = gameObject()->AddChild("Block");
            b->transform.SetAnchors({0, 1}, {0, 1});
            b->transform.pivot = {0.5f, 0.5f};
            // A hair larger than the cell so that no seam shows between neighbours.
            b->transform.sizeDelta = {side + 2, side + 2};
            b->transform.anchoredPosition = {(c + 0.5f) * side, -(r + 0.5f) * side};
            b->transform.localScale = {0, 0, 1};
            auto* img = b->AddComponent<Platform::Image>();
            img->color = color;
            img->raycastTarget = false;
            blocks_.push_back(b);
            cells_.push_back({static_cast<float>(c), static_cast<float>(r)});
        }
}

// Spreads the start delays along the diagonal, leaving BLOCK_TIME for the last block to finish. On
// 1080 × 1920 the span is 6 + 11 - 2 = 15, so column 0, row 0 starts at once and column 5, row 10
// after 1.05 s, ending at 1.6 s.
float ScreenTransition::DelayOf(int col, int row) const {
    const float cols = builtFor_.x / (std::min(builtFor_.x, builtFor_.y) / COLUMNS);
    const float span = std::max(1.f, cols + static_cast<float>(rows_) - 2.f);
    return (COVER_TIME - BLOCK_TIME) * static_cast<float>(col + row) / span;
}

Platform::Image* ScreenTransition::Veil() {
    if (!veil_) {
        GameObject* v = gameObject()->AddChild("Veil");
        v->transform.Stretch();
        auto* img = v->AddComponent<Platform::Image>();
        img->raycastTarget = false;
        img->color = Platform::Color{color.r, color.g, color.b, 0.f};
        veil_ = v;
    }
    veil_->SetActive(true);
    return veil_->GetComponent<Platform::Image>();
}

// Starts from the veil's present opacity, so a fade that interrupts another goes on without a
// jump. A fade to zero ends by switching off the whole kit, not just the veil.
void ScreenTransition::FadeVeil(float to, float duration) {
    Platform::Image* img = Veil();
    GameObject* v = img->gameObject();
    Platform::TweenManager::Instance().Kill(v);
    img->color = Platform::Color{color.r, color.g, color.b, img->color.a};
    Platform::Handle<GameObject> self = gameObject();
    auto h = Platform::Tweens::Float(
        img, [img] { return img->color.a; }, [img](float a) { img->color.a = a; }, to, duration);
    // Kept with the veil's object so that IsBusy and a new cover see it.
    h.SetTarget(v);
    if (to <= 0.f)
        h.OnComplete([self] {
            if (GameObject* g = self.Get()) g->SetActive(false);
        });
}

void ScreenTransition::HideBlocks() {
    for (auto& b : blocks_)
        if (GameObject* g = b.Get()) {
            // The tweens must go first, or they would write the scale again after it is zeroed.
            Platform::TweenManager::Instance().Kill(g);
            g->transform.localScale = {0, 0, 1};
            g->transform.localRotation = 0;
        }
}

void ScreenTransition::Cover() {
    gameObject()->SetActive(true);
    BuildBlocks();
    if (ReducedMotion::Enabled()) {
        HideBlocks();
        FadeVeil(1.f, COVER_TIME);
        return;
    }
    if (veil_) {
        Platform::TweenManager::Instance().Kill(veil_.Get());
        veil_->SetActive(false);
    }
    for (size_t i = 0; i < blocks_.size(); ++i) {
        GameObject* b = blocks_[i].Get();
        if (!b) continue;
        Platform::TweenManager::Instance().Kill(b);
        // DelayOf does not round its column count up, so the last delay can overshoot: on 1920 ×
        // 1080 the span is 14.67 and column 10, row 5 gets 1.07 s. The cap holds it at 1.05 s.
        const float delay =
            std::min(COVER_TIME - BLOCK_TIME, DelayOf(static_cast<int>(cells_[i].x), static_cast<int>(cells_[i].y)));
        b->transform.localRotation = 45;
        // Growth starts from the current scale, so a cover that interrupts a reveal carries on
        // from there.
        Platform::Tweens::Scale(b, Vector3{1, 1, 1}, BLOCK_TIME).SetDelay(delay).SetEase(Platform::Ease::OutQuad);
        Platform::Tweens::Rotate(b, 0, BLOCK_TIME).SetDelay(delay).SetEase(Platform::Ease::OutQuad);
    }
}

void ScreenTransition::Reveal() {
    gameObject()->SetActive(true);
    BuildBlocks();
    if (ReducedMotion::Enabled()) {
        // A cover made with blocks (the switch turned on meanwhile) becomes the veil at once.
        const bool blocksUp = !blocks_.empty() && blocks_.front() && blocks_.front()->transform.localScale.x > 0.999f;
        HideBlocks();
        // A veil already showing keeps its opacity; otherwise it starts opaque. blocksUp has to be
        // read before HideBlocks zeroes the scales.
        if (blocksUp || !veil_ || !veil_->activeSelf()) Veil()->color.a = 1.f;
        FadeVeil(0.f, REVEAL_TIME);
        return;
    }
    if (veil_) {
        Platform::TweenManager::Instance().Kill(veil_.Get());
        veil_->SetActive(false);
    }
    Platform::Handle<GameObject> self = gameObject();
    for (size_t i = 0; i < blocks_.size(); ++i) {
        GameObject* b = blocks_[i].Get();
        if (!b) continue;
        Platform::TweenManager::Instance().Kill(b);
        b->transform.localScale = {1, 1, 1};
        b->transform.localRotation = 0;
        const float delay =
            std::min(REVEAL_TIME - BLOCK_TIME, DelayOf(static_cast<int>(cells_[i].x), static_cast<int>(cells_[i].y)));
        auto h =
            Platform::Tweens::Scale(b, Vector3{0, 0, 1}, BLOCK_TIME).SetDelay(delay).SetEase(Platform::Ease::InQuad);
        Platform::Tweens::Rotate(b, -45, BLOCK_TIME).SetDelay(delay).SetEase(Platform::Ease::InQuad);
        // No block waits longer than the last one in the list, so its end can switch off the kit.
        if (i + 1 == blocks_.size())
            h.OnComplete([self] {
                if (GameObject* g = self.Get()) g->SetActive(false);
            });
    }
}

bool ScreenTransition::IsCovered() const {
    if (!gameObject()->activeSelf()) return false;
    if (veil_ && veil_->activeSelf())
        if (auto* img = veil_->GetComponent<Platform::Image>(); img && img->color.a >= 0.999f) return true;
    // Without blocks the loop below would find nothing missing and report a cover.
    if (blocks_.empty()) return false;
    for (const auto& b : blocks_)
        if (!b || b->transform.localScale.x < 0.999f) return false;
    return true;
}

bool ScreenTransition::IsBusy() const {
    if (veil_ && Platform::TweenManager::Instance().IsTweening(veil_.Get())) return true;
    for (const auto& b : blocks_)
        if (b && Platform::TweenManager::Instance().IsTweening(b.Get())) return true;
    return false;
}

}  // namespace Quillora::GamePlay
