/*
 * Builds the avatar from pooled picture layers and animates it between the full and the close
 * view. Each rebuild gives the old layers back, adds one per worn id and requests its picture,
 * which is shown when it arrives. The generation number links the two halves: a picture requested
 * before the latest rebuild is dropped.
 */
#include "dressup/DressUpAvatarView.h"

#include "platform/core/Strings.h"

#include "cache/AssetCache.h"
#include "dressup/DressUpScreen.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"

namespace Assets::Scripts::DressUp {

void DressUpAvatarView::Bind(DressUpScreen* screen, Platform::GameObject* root) {
    screen_ = screen;
    avatarRectTransform = root->Find("AvatarStage/Avatar");
}

void DressUpAvatarView::RecordZoomPositions() {
    // The positions are static, so the first recording serves later screens too. It has to happen
    // while the avatar still stands in its full view.
    if (zoomPositionsRecorded || !avatarRectTransform) return;
    zoomPositionsRecorded = true;
    zoomInPos = {0, 0};
    zoomOutPos = avatarRectTransform->transform.anchoredPosition;
}

void DressUpAvatarView::Clear() {
    // A pooled layer can be reused for another item while its old picture is still loading; its
    // handle stays valid, so the number is what rejects that picture.
    ++generation_;
    DressUpViewPool::GiveBackAll(spawnAvatarObjects);
    avatarBodyElements.clear();
    avatarClothElements.clear();
}

Platform::Image* DressUpAvatarView::AddLayer(int itemId) {
    Platform::GameObject* go = screen_->pool.Spawn(TEMPLATE, avatarRectTransform.Get());
    if (!go) return nullptr;
    // With a ratio of 0.5 a layer is drawn at 1.7 × 0.5 = 0.85.
    const float s = LAYER_SCALE * screen_->scaleRatio;
    go->transform.localScale = {s, s, 1};
    // Listed before the image check, so Clear also returns a layer that turns out to have no
    // Image.
    spawnAvatarObjects.emplace_back(go);
    auto* image = go->GetComponent<Platform::Image>();
    if (!image) return nullptr;
    image->preserveAspect = true;
    image->raycastTarget = false;
    image->SetEnabled(false);
    LoadLayer(image, itemId);
    return image;
}

void DressUpAvatarView::UpdateAvatarBodiesAndClothes() {
    if (!screen_ || !avatarRectTransform) return;
    Clear();
    const auto& outfit = screen_->outfit;
    // Sized up front so that entry i belongs to worn id i, and stays empty when no layer could be
    // made.
    avatarBodyElements.assign(outfit.currentBodies.size(), {});
    avatarClothElements.assign(outfit.currentClothes.size(), {});
    if (outfit.Items().empty()) return;
    const int bodies = static_cast<int>(outfit.currentBodies.size());
    for (int i = 0; i < bodies; ++i)
        avatarBodyElements[static_cast<size_t>(i)] = AddLayer(outfit.currentBodies[static_cast<size_t>(i)]);
    for (size_t j = 0; j < outfit.currentClothes.size(); ++j)
        avatarClothElements[j] = AddLayer(outfit.currentClothes[j]);
}

void DressUpAvatarView::LoadLayer(Platform::Image* layer, int itemId) {
    const auto* item = screen_->outfit.FindItemForId(itemId);
    auto* cache = Quillora::Helpers::AssetCache::Instance.Get();
    if (!item || !cache || item->media.image.empty()) return;
    Platform::Handle<Platform::Image> target(layer);
    Platform::Handle<DressUpScreen> owner(screen_);
    const std::string url = item->media.image;
    const int generation = generation_;
    cache->EnqueueOneResAndWait(
        url, url,
        [this, owner, target, url, generation](bool ok) {
            // The owner is tested before generation_, since this view must not be read once its
            // screen is gone.
            if (!ok || !owner || !target || generation != generation_) return;
            auto* c = Quillora::Helpers::AssetCache::Instance.Get();
            target->sprite = c ? c->LoadSprite(url) : nullptr;
            target->SetEnabled(target->sprite != nullptr);
        },
        false, "image_" + Platform::Strings::FileNameOfUrl(url));
}

void DressUpAvatarView::ZoomOut() {
    isZoomIn = false;
    if (!avatarRectTransform) return;
    auto* go = avatarRectTransform.Get();
    // A zoom still running would pull the avatar the other way.
    Platform::TweenManager::Instance().Kill(go);
    Platform::Tweens::Scale(go, ZOOM_OUT_SCALE, ZOOM_SECONDS).SetEase(Platform::Ease::Linear);
    Platform::Tweens::AnchorPosY(go, zoomOutPos.y, ZOOM_SECONDS).SetEase(Platform::Ease::Linear);
}

void DressUpAvatarView::ZoomIn() {
    isZoomIn = true;
    if (!avatarRectTransform) return;
    auto* go = avatarRectTransform.Get();
    Platform::TweenManager::Instance().Kill(go);
    Platform::Tweens::Scale(go, 1.f, ZOOM_SECONDS);
    Platform::Tweens::AnchorPosY(go, zoomInPos.y, ZOOM_SECONDS).SetEase(Platform::Ease::OutQuad);
}

void DressUpAvatarView::StopZoom() {
    // Releasing a zoom button stops every running animation where it is.
    Platform::TweenManager::Instance().KillAll();
}

}  // namespace Assets::Scripts::DressUp
