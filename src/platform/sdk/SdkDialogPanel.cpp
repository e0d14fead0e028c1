/*
 * Shows one modal question sheet at a time and reports the player's choice through a callback.
 * Open builds the canvas, fills in the texts and wires the buttons; the buttons, the Back key and
 * a later Open all end in Answer, which closes the sheet. A static handle tracks the open sheet.
 */
#include "platform/sdk/SdkDialogPanel.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"

namespace Platform {

namespace {
Handle<SdkDialogPanel>& CurrentHandle() {
    static Handle<SdkDialogPanel> h;
    return h;
}
// A path or Text component missing from the layout is skipped, leaving the sheet usable without
// that text.
void SetText(GameObject* root, const char* path, const std::string& value) {
    if (auto* go = root->Find(path))
        if (auto* t = go->GetComponent<Text>()) t->text = value;
}
}  // namespace

SdkDialogPanel* SdkDialogPanel::Open(const Content& content, std::function<void(bool)> answered) {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    // The older sheet's callback runs right here, before the new layout is loaded, so it is
    // cancelled even if loading then fails.
    if (auto* open = Current()) open->Answer(false);
    auto built = LayoutLoader::Load(LAYOUT);
    if (!built) {
        LogError("SDK stand-in: " + built.error);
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
    auto* panel = root->AddComponent<SdkDialogPanel>();
    panel->answered_ = std::move(answered);
    panel->canvas_ = canvas;
    SetText(root, "Sheet/Badge", content.badge);
    SetText(root, "Sheet/Title", content.title);
    SetText(root, "Sheet/Body", content.body);
    SetText(root, "Sheet/Buttons/BtnAccept/Label", content.accept);
    SetText(root, "Sheet/Buttons/BtnCancel/Label", content.cancel);
    // The listeners hold a handle instead of a raw pointer, so a click after the panel is gone
    // does nothing.
    Handle<SdkDialogPanel> self(panel);
    for (auto [path, accept] :
         {std::pair{"Sheet/Buttons/BtnAccept", true}, std::pair{"Sheet/Buttons/BtnCancel", false}})
        if (auto* go = root->Find(path))
            if (auto* b = go->GetComponent<Button>())
                b->onClick.AddListener([self, accept = accept] {
                    if (self) self->Answer(accept);
                });
    CurrentHandle() = panel;
    return panel;
}

SdkDialogPanel* SdkDialogPanel::Current() { return CurrentHandle().Get(); }

void SdkDialogPanel::Answer(bool accepted) {
    if (done_) return;
    done_ = true;
    // The callback is moved to a local and the current handle cleared before anything is called,
    // so the callback can open another sheet and does not depend on this panel surviving Destroy.
    auto answered = std::move(answered_);
    if (CurrentHandle().Get() == this) CurrentHandle().Reset();
    if (auto* c = canvas_.Get()) GameObject::Destroy(c);
    if (answered) answered(accepted);
}

void SdkDialogPanel::Update(float) {
    if (!done_ && Input::backKeyPressed()) Answer(false);
}

}  // namespace Platform
