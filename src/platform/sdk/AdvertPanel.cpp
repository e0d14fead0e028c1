/*
 * Shows an advert on a canvas of its own, runs its countdown and reports the end of the countdown
 * and the closing through callbacks. Open replaces a panel still on screen, builds the new one
 * from a layout and stores it in a shared handle, through which Current and CloseCurrent find it.
 * Update advances the clock and rewrites the label when the shown second changes. A tap,
 * CloseCurrent and a replacing Open all end in CloseNow, which acts only once per panel.
 */
#include "platform/sdk/AdvertPanel.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"

namespace Platform {

namespace {
Handle<AdvertPanel>& CurrentHandle() {
    static Handle<AdvertPanel> h;
    return h;
}
}  // namespace

AdvertPanel* AdvertPanel::Open(Mode mode, const std::string& unitId, float seconds,
                               std::function<void()> onCountdownDone, std::function<void()> onClosed) {
    // Checked before the old panel is closed, so a call without a scene leaves a shown advert
    // alone. A layout failure comes later, when the old panel is already gone.
    Scene* scene = Scene::Current();
    if (!scene) {
        LogError("advert SDK stand-in: no scene to show an advert in");
        return nullptr;
    }
    // One advert at a time, as on a phone: a new one replaces a panel left open.
    CloseCurrent(true);
    // Loaded before the canvas is created, so that a failure leaves no empty canvas in the scene.
    auto built = LayoutLoader::Load(LAYOUT);
    if (!built) {
        LogError("advert SDK stand-in: " + built.error);
        return nullptr;
    }
    GameObject* canvas = scene->CreateRoot(CANVAS_NAME);
    canvas->transform.Stretch();
    canvas->AddComponent<Canvas>()->sortingOrder = SORTING_ORDER;
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0.5f;
    GameObject* root = canvas->AddChild(std::move(built.root));
    auto* panel = root->AddComponent<AdvertPanel>();
    panel->mode_ = mode;
    // Zero or a negative time becomes 0, and the countdown then ends at the first Update.
    panel->seconds_ = seconds > 0 ? seconds : 0.f;
    panel->onCountdownDone_ = std::move(onCountdownDone);
    panel->onClosed_ = std::move(onClosed);
    panel->canvas_ = canvas;
    // The order matters: Bind picks the badge text from mode_, and Refresh writes to the parts
    // that Bind found.
    panel->Bind();
    panel->Refresh();
    CurrentHandle() = panel;
    LogInfo(std::string("advert SDK stand-in: showing ") +
            (mode == Mode::Rewarded ? "rewarded video" : "interstitial") + " of unit \"" + unitId + "\"");
    return panel;
}

AdvertPanel* AdvertPanel::Current() { return CurrentHandle().Get(); }

void AdvertPanel::CloseCurrent(bool notify) {
    AdvertPanel* p = Current();
    if (!p) return;
    if (!notify) {
        // Cleared first, because CloseNow would otherwise call onClosed_.
        p->onClosed_ = nullptr;
        p->onCountdownDone_ = nullptr;
    }
    p->CloseNow();
}

// Each part is optional: if the layout lacks a node, its handle stays empty or its listener is
// left out, and the advert still works without it.
void AdvertPanel::Bind() {
    GameObject* go = gameObject();
    if (auto* t = go->Find("Header/Countdown")) countdown_ = t->GetComponent<Text>();
    if (auto* b = go->Find("Header/BtnClose")) {
        closeButton_ = b;
        if (auto* button = b->GetComponent<Button>()) {
            // The listener holds a handle and tests it at each tap instead of relying on a raw
            // pointer to the panel.
            Handle<AdvertPanel> self(this);
            button->onClick.AddListener([self] {
                if (self) self->Close();
            });
        }
    }
    if (auto* title = go->Find("Header/Badge/Label"))
        if (auto* t = title->GetComponent<Text>()) t->text = mode_ == Mode::Rewarded ? "Rewarded ad" : "Ad";
    // The call to action is the advertiser's; the stand-in has none to open.
    if (auto* cta = go->Find("Card/BtnInstall"))
        if (auto* button = cta->GetComponent<Button>())
            button->onClick.AddListener(
                [] { LogInfo("advert SDK stand-in: call to action tapped (nothing to open)"); });
}

// Stays at 0 when elapsed_ runs past the end.
float AdvertPanel::SecondsLeft() const { return seconds_ > elapsed_ ? seconds_ - elapsed_ : 0.f; }

bool AdvertPanel::CanClose() const { return mode_ == Mode::Rewarded || countdownDone_; }

void AdvertPanel::Refresh() {
    // Rounds up, so 4.2 s left reads as 5. The small margin absorbs float error: 4.00003 reads as
    // 4, not 5.
    const int left = static_cast<int>(std::ceil(SecondsLeft() - 1e-4f));
    if (auto* t = countdown_.Get()) {
        if (mode_ == Mode::Rewarded)
            t->text = countdownDone_ ? "Reward earned" : "Reward in " + std::to_string(left) + " s";
        else t->text = countdownDone_ ? "You can close this ad" : "Close in " + std::to_string(left) + " s";
    }
    if (auto* b = closeButton_.Get()) b->SetActive(CanClose());
}

void AdvertPanel::Update(float deltaTime) {
    // Stops the clock after closing, so a late Update cannot report the end of the countdown.
    if (closed_) return;
    // The advert keeps its proportions and shrinks to fit short (landscape) screens.
    if (GameObject* card = gameObject()->Find("Card"))
        if (auto* canvas = gameObject()->GetComponentInParent<Canvas>(); canvas && canvas->scaleFactor() > 0) {
            // The screen height is divided by the scale factor to get canvas units. With 720
            // pixels at factor 1, 570 are available, and a card 760 high is scaled by 0.75.
            const float available = gameObject()->transform.screenRect.height / canvas->scaleFactor() - 150.f;
            const float wanted = card->transform.sizeDelta.y;
            // Only shrinks: a card that fits, or one without a height, keeps scale 1.
            const float scale = wanted > 0 && available > 0 && available < wanted ? available / wanted : 1.f;
            card->transform.localScale = {scale, scale, 1.f};
            card->transform.anchoredPosition.y = scale < 1.f ? -45.f : -10.f;
        }
    // Taken before the clock moves, to compare whole seconds: 4.2 to 4.1 stays at 5 and leaves the
    // text alone, while 4.05 to 3.95 goes from 5 to 4 and refreshes it.
    const int before = static_cast<int>(std::ceil(SecondsLeft() - 1e-4f));
    elapsed_ += deltaTime;
    // Uses the same margin as the label, so both reach the end together. The flag is set before
    // the callback, which therefore runs once and already finds CanClose true.
    if (!countdownDone_ && elapsed_ + 1e-4f >= seconds_) {
        countdownDone_ = true;
        Refresh();
        // The callback may close the panel, so nothing else is done after it.
        if (onCountdownDone_) onCountdownDone_();
        return;
    }
    if (static_cast<int>(std::ceil(SecondsLeft() - 1e-4f)) != before) Refresh();
}

void AdvertPanel::Close() {
    if (CanClose()) CloseNow();
}

// Does not ask CanClose, because replacing or resetting must also remove an interstitial that is
// still counting.
void AdvertPanel::CloseNow() {
    if (closed_) return;
    closed_ = true;
    // Moved to a local, so that the call at the end does not depend on the panel's members after
    // its canvas was given up for destruction.
    auto done = std::move(onClosed_);
    onClosed_ = nullptr;
    // Released before the callback runs, so onClosed can open a new advert without finding this
    // one. A handle that already names another panel is left alone.
    if (CurrentHandle().Get() == this) CurrentHandle().Reset();
    if (auto* c = canvas_.Get()) GameObject::Destroy(c);
    if (done) done();
}

}  // namespace Platform
