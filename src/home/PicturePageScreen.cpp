/*
 * Shows the picture gallery, from the server request to the tiles and the full-size viewer. Each
 * opening sends a request, whose reply goes through the logout and error checks before Fill clones
 * the hidden template once per picture. Closing the screen throws the tiles and the list away, so
 * nothing shown outlives a visit. The back key and the back arrow both end in CloseClickEvent,
 * though the key closes an open viewer first.
 */
#include "home/PicturePageScreen.h"

#include "app/ActionEvents.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/GameManager.h"
#include "app/PopupScreen.h"
#include "app/UiFind.h"
#include "app/Utils.h"
#include "cache/AssetCache.h"
#include "home/DisplayPicture.h"
#include "net/CSRequestHelper.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace Quillora::Home {

void PicturePageScreen::Awake() {
    // The first gallery keeps the static handle; OnDestroy resets it only when it points to the
    // screen being destroyed.
    if (!instance) instance = this;
    auto* root = gameObject();
    pictureDataParent = root->Find("Scroll/Viewport/Grid");
    imageView = UI::FindPart<Platform::Image>(root, "Viewer/Image");
    template_ = root->Find("PictureTemplate");
    // The template serves only as the source for clones, so it must not show up as a picture
    // itself.
    if (template_) template_->SetActive(false);
    UI::SetPartActive(root, "Viewer", false);
    UI::SetPartActive(root, "Empty", false);
    Platform::Handle<PicturePageScreen> self(this);
    UI::BindClick(root, "Topbar/BtnBackArrow", [self] {
        if (self) self->CloseClickEvent();
    });
    UI::BindClick(root, "Viewer", [self] {
        if (self) self->CloseViewer();
    });
    loadSubscription_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        // Newly loaded game data hides the gallery.
        if (self) self->gameObject()->SetActive(false);
    });
    root->SetActive(false);
}

void PicturePageScreen::OnDestroy() {
    if (loadSubscription_) ActionEvents::OnLoadGameData.Unsubscribe(loadSubscription_);
    loadSubscription_ = 0;
    if (instance == this) instance.Reset();
}

void PicturePageScreen::OnScreenInit(const std::vector<std::string>& parameters) {
    CustomScreen::OnScreenInit(parameters);
    // The viewer may still be open from before, and the gallery should start with its grid.
    CloseViewer();
    auto* gm = GameManager::Instance.Get();
    // The request needs the authentication headers from the game data, so without it no call is
    // made.
    if (!gm || !gm->gameData) return;
    auto request = std::make_shared<Api::CSRequestHelper>(Api::RestApi::getAPI_GetPictureList(), "GET");
    request->Headers = gm->gameData->buildAuthDict();
    // The reply may arrive after the screen is gone. Logout and errors are handled through
    // GameManager in any case, and only filling the grid needs the screen.
    Platform::Handle<PicturePageScreen> self(this);
    Api::ClientServerManager::SendServerCall(request,
                                             Api::ClientServerManager::TextCallback([self](const std::string& text) {
                                                 PicturePageResponse::RootObject root;
                                                 Api::ClientServerManager::ParseResponse(text, root);
                                                 auto* gm = GameManager::Instance.Get();
                                                 // The order matters: a logged-out reply stops here,
                                                 // before the general error display can run for it.
                                                 if (!gm || gm->Response_IsLoggedOut(root)) return;
                                                 if (GameManager::Response_HasErrors(root)) {
                                                     gm->Response_ShowErrors("getAPI_GetPictureList", root, true);
                                                     return;
                                                 }
                                                 if (self) self->Fill(root.payload.items);
                                             }),
                                             false, false);
}

void PicturePageScreen::Fill(const std::vector<PicturePageResponse::Items>& items) {
    // Clearing first makes a second reply replace the grid instead of adding to it.
    ClearTiles();
    pictureDataList = items;
    UI::SetPartActive(gameObject(), "Empty", items.empty());
    if (!template_ || !pictureDataParent) {
        Platform::LogError("PicturePageScreen: layout lacks PictureTemplate or the grid");
        return;
    }
    int n = 0;
    for (const auto& item : pictureDataList) {
        auto* go = Helpers::Utils::Instantiate(*template_, pictureDataParent.Get(), -1);
        if (!go) continue;
        // The counter grows only for clones that were made, so names run without gaps: Picture1,
        // Picture2 and so on.
        go->SetName("Picture" + std::to_string(++n));
        // The template was deactivated in Awake, so the clone is switched on explicitly.
        go->SetActive(true);
        auto* tile = go->AddComponent<DisplayPicture>();
        tile->DisplayPictureData(item);
        spawnObjects.emplace_back(tile);
    }
}

void PicturePageScreen::ClearTiles() {
    for (auto& tile : spawnObjects)
        if (tile) {
            // Hidden before it is destroyed, so an old tile can't be seen next to new ones if its
            // removal takes effect later.
            tile->gameObject()->SetActive(false);
            Platform::GameObject::Destroy(tile->gameObject());
        }
    spawnObjects.clear();
    pictureDataList.clear();
}

void PicturePageScreen::OnScreenClose() {
    CustomScreen::OnScreenClose();
    CloseViewer();
    // The hook is optional, and calling an empty std::function would throw.
    if (displayPromoteDataIfEnabled) displayPromoteDataIfEnabled();
    ClearTiles();
}

// Opens the viewer only when the sprite could be loaded from the cache; without a cache, sprite or
// image part, the gallery stays as it is.
void PicturePageScreen::OpenViewer(const std::string& cacheKey) {
    auto* cache = Helpers::AssetCache::Instance.Get();
    auto sprite = cache ? cache->LoadSprite(cacheKey) : nullptr;
    if (!sprite || !imageView) return;
    imageView->sprite = sprite;
    imageView->preserveAspect = true;
    // Awake found the image at Viewer/Image, so its parent is the Viewer object that CloseViewer
    // hides.
    if (auto* viewer = imageView->gameObject()->parent()) viewer->SetActive(true);
}

void PicturePageScreen::CloseViewer() { UI::SetPartActive(gameObject(), "Viewer", false); }

void PicturePageScreen::CloseClickEvent() {
    ButtonSound::Play();
    BackStackManager::Instance().PopScene();
}

// Handles the back key only while the gallery is on top of the stack and no popup is open. With a
// picture open, the first press closes the viewer and the second leaves the gallery.
void PicturePageScreen::Update(float) {
    if (!Platform::Input::backKeyPressed()) return;
    if (BackStackManager::Instance().PeekScene() != this) return;
    if (auto* popup = UI::PopupScreen::Instance.Get(); popup && popup->PopupState()) return;
    if (auto* viewer = gameObject()->Find("Viewer"); viewer && viewer->activeSelf()) {
        CloseViewer();
        return;
    }
    CloseClickEvent();
}

}  // namespace Quillora::Home
