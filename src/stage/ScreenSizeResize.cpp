/*
 * Adjusts up to three interface targets whenever the screen size changes. Start and Update store
 * the new size in res before calling RecalcRect, which derives the orientation from it. Both
 * orientations write every value, so turning back to portrait undoes the landscape settings.
 */
#include "stage/ScreenSizeResize.h"

#include "platform/ui/CanvasScaler.h"
#include "stage/ScreenSize.h"

namespace Quillora::GamePlay {

namespace {
// Sets the rectangle's edges as offsets from its anchors (left, bottom, right, top).
void SetOffsets(Platform::RectTransform& t, float left, float bottom, float right, float top) {
    const Platform::Vector2 offMin{left, bottom}, offMax{right, top};
    t.sizeDelta = offMax - offMin;
    // Margins of 200 on both sides give offsets 200 and -200, so the width delta is -400; with a
    // pivot of 0.5 the x position is 200 - 200 = 0, which keeps the panel centred.
    t.anchoredPosition = {offMin.x + t.sizeDelta.x * t.pivot.x, offMin.y + t.sizeDelta.y * t.pivot.y};
}
}  // namespace

void ScreenSizeResize::RecalcRect() {
    const bool landscape = res.x > res.y;
    if (auto* s = canvasScaler.Get()) s->matchWidthOrHeight = landscape ? LANDSCAPE_MATCH : 0.f;
    if (auto* r = rectTransform.Get()) {
        const float k = landscape ? landscapeScalingFactor : 1.f;
        // Only x and y take the factor; z keeps its present value.
        r->transform.localScale = {k, k, r->transform.localScale.z};
    }
    if (auto* w = rectTransformWidthOnly.Get()) {
        const float m = landscape ? LANDSCAPE_SIDE_MARGIN : 0.f;
        SetOffsets(w->transform, m, 0, -m, 0);
    }
}

void ScreenSizeResize::Start() {
    res = CurrentScreenSize();
    RecalcRect();
}

void ScreenSizeResize::Update(float /*deltaTime*/) {
    resTmp = CurrentScreenSize();
    if (resTmp == res) return;
    res = resTmp;
    RecalcRect();
}

// Every handle to another object is passed on here; a new handle field needs its own line.
void ScreenSizeResize::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(canvasScaler);
    remap.Fix(rectTransform);
    remap.Fix(rectTransformWidthOnly);
}

}  // namespace Quillora::GamePlay
