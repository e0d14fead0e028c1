/*
 * Loads the player's current outfit from the server and shows it as an avatar, either as one
 * merged sprite in the scene or as stacked UI images. LoadCurrentDressing fetches the item lists,
 * LoadDressUpImages gets their pictures into the asset cache, and BuildAvatarObjects turns them
 * into pooled views; each step starts the next from its success path. The flag avatarLoaded links
 * this chain to the fades: it drops when a load starts and rises when the build ends, and a
 * fade-in asked for in between waits for it. Fades act on the scene sprite only, since UI layers
 * have no SpriteRenderer.
 */
#include "dressup/GamePlayDressUp.h"

#include "platform/core/Strings.h"

#include <set>

#include "app/Config.h"
#include "app/GameManager.h"
#include "app/LoadingPanel.h"
#include "cache/AssetCache.h"
#include "dressup/TextureMerger.h"
#include "net/ClientServerManager.h"
#include "net/ErrorReporting.h"
#include "net/RestApi.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/world/SpriteRenderer.h"

namespace Assets::Scripts::DressUp {

bool GamePlayDressUp::HasDressUpAvatarEnabled() { return Quillora::Config::GetConfigBool(CONFIG_ENABLED); }
bool GamePlayDressUp::HasFullScreenAvatar() { return Quillora::Config::GetConfigBool(CONFIG_FULL_SCREEN); }

void GamePlayDressUp::Awake() {
    // A second component leaves before isInstance_ is set, so its own OnDestroy cannot clear the
    // first one's registration.
    if (Instance && Instance.Get() != this) {
        Platform::GameObject::Destroy(this);
        return;
    }
    Instance = this;
    isInstance_ = true;
}

void GamePlayDressUp::OnDestroy() {
    if (isInstance_ && Instance == this) Instance.Reset();
}

void GamePlayDressUp::EnsureTemplates() {
    // The set handle means the templates are already in the pool, so they are added once however
    // often Spawn runs. Objects already present under these names are used as they are; missing
    // ones are made here.
    if (templates_) return;
    auto* holder = gameObject()->Find("Templates");
    if (!holder) {
        holder = gameObject()->AddChild("Templates");
        holder->SetActive(false);
    }
    templates_ = holder;
    auto* layer = holder->Find(LAYER_TEMPLATE);
    if (!layer) {
        layer = holder->AddChild(LAYER_TEMPLATE);
        layer->transform.Stretch();
        auto* image = layer->AddComponent<Platform::Image>();
        image->preserveAspect = true;
        // The layers are only a picture, so they must not catch taps meant for what lies beneath
        // them.
        image->raycastTarget = false;
    }
    auto* merged = holder->Find(MERGED_TEMPLATE);
    if (!merged) {
        merged = holder->AddChild(MERGED_TEMPLATE);
        merged->AddComponent<Platform::SpriteRenderer>();
    }
    pool_.AddTemplate(layer, 8);
    pool_.AddTemplate(merged, 1);
}

Platform::GameObject* GamePlayDressUp::Spawn(const char* name, Platform::GameObject* parent) {
    EnsureTemplates();
    return pool_.Spawn(name, parent);
}

void GamePlayDressUp::LoadCurrentDressing() {
    auto* gm = Quillora::GameManager::Instance.Get();
    if (!gm) return;
    Quillora::UI::LoadingPanel::ShowIfPresent(true);
    // From here a requested fade-in waits for the new build. The old views stay until that build
    // replaces them, and a failed request leaves the flag false.
    avatarLoaded = false;
    auto request =
        std::make_shared<Quillora::Api::CSRequestHelper>(Quillora::Api::RestApi::getAPI_DressUp_GetItemAvatar(), "GET");
    request->Headers = gm->gameData->buildAuthDict();
    Platform::Handle<GamePlayDressUp> self(this);
    Quillora::Api::ClientServerManager::SendServerCall(
        request, Quillora::Api::ClientServerManager::TextCallback([self, request](const std::string& text) {
            // Hidden before any check, so that no early return leaves the panel up; the image load
            // shows it again.
            Quillora::UI::LoadingPanel::ShowIfPresent(false);
            DressUpCurrentAvatar::RootObject root;
            if (!Quillora::Api::ClientServerManager::ParseResponse(text, root)) return;
            auto* gm = Quillora::GameManager::Instance.Get();
            // The logged-out check comes before the test of self, so it runs even when this
            // component has gone while the request was under way.
            if (!gm || gm->Response_IsLoggedOut(root) || !self) return;
            if (Quillora::GameManager::Response_HasErrors(root)) {
                std::string errors;
                for (const auto& e : root.errors) errors += (errors.empty() ? "" : "\n") + e;
                Quillora::Api::ErrorReporting::Send(*request, errors);
                gm->Response_ShowErrors("getAPI_DressUp_GetItemAvatar", root, false);
                return;
            }
            self->dressUpCurrent = root;
            self->LoadDressUpImages();
        }),
        true, false);
}

void GamePlayDressUp::LoadDressUpImages() {
    auto* cache = Quillora::Helpers::AssetCache::Instance.Get();
    if (!cache) return;
    Quillora::UI::LoadingPanel::ShowIfPresent(true);
    std::map<std::string, Quillora::Helpers::Asset> batch;
    // Keyed by URL: an item without an image is skipped, and two items sharing one picture give a
    // single download.
    auto add = [&](const std::vector<Dressing>& list) {
        for (const auto& item : list) {
            const std::string& url = item.media.image;
            if (url.empty() || batch.count(url)) continue;
            Quillora::Helpers::Asset a;
            a.srcUrl = url;
            a.isExpirable = false;
            a.forceLocalFileName = "image_" + Platform::Strings::FileNameOfUrl(url);
            batch[url] = a;
        }
    };
    add(dressUpCurrent.payload.bodies);
    add(dressUpCurrent.payload.dressup);
    Platform::Handle<GamePlayDressUp> self(this);
    cache->EnqueueResAndWait(batch, [self](bool ok) {
        Quillora::UI::LoadingPanel::ShowIfPresent(false);
        if (!self) return;
        if (ok) {
            self->BuildAvatarObjects();
            return;
        }
        if (auto* gm = Quillora::GameManager::Instance.Get())
            gm->Response_ErrorRetry(0, [self] {
                // The retry uses the stored answer again, so only the images are requested, not
                // the outfit.
                if (self) self->LoadDressUpImages();
            });
    });
}

void GamePlayDressUp::BuildAvatarObjects() {
    // Old views go back first, so a rebuild can reuse them and does not stack a second avatar on
    // the first.
    ClearAvatarObjects();
    auto* cache = Quillora::Helpers::AssetCache::Instance.Get();
    const auto& p = dressUpCurrent.payload;
    if (auto* stage = avatarImageHolderOnScene.Get()) {
        TextureMerger merger;
        merger.Setup();
        // Bodies go before clothes, because the order of the calls is the order of the layers. All
        // must be applied before Finish yields the one texture.
        for (const auto* list : {&p.bodies, &p.dressup})
            for (const auto& item : *list)
                if (cache) merger.ApplyTexture(cache->LoadImage(item.media.image));
        auto texture = merger.Finish();
        if (auto* go = Spawn(MERGED_TEMPLATE, stage)) {
            // The server's bottom value is scaled to scene height: 20 gives 20 / 10 + 0.5 = 2.5.
            go->transform.localPosition = {0, p.bottom / 10.f + 0.5f, 1};
            auto* renderer = go->GetComponent<Platform::SpriteRenderer>();
            if (renderer) {
                renderer->sprite = texture ? Platform::Sprite::Create(texture, 100.f, {0.5f, 0.5f}) : nullptr;
                renderer->sortingOrder = 1;
                // A reused view may still have the zero alpha its last fade-out left.
                renderer->color = Platform::Color::White();
                renderer->SetEnabled(false);  // hidden until faded in
            }
            spawnAvatarObjects.emplace_back(go);
        }
    } else {
        // Each holder that is set gets its own full copy: 2 bodies and 3 clothes with both holders
        // make 10 views.
        for (auto* holder : {avatarImageHolder.Get(), avatarImageHolder2.Get()}) {
            if (!holder) continue;
            for (const auto* list : {&p.bodies, &p.dressup})
                for (const auto& item : *list) {
                    auto* go = Spawn(LAYER_TEMPLATE, holder);
                    if (!go) continue;
                    if (auto* image = go->GetComponent<Platform::Image>())
                        image->sprite = cache ? cache->LoadSprite(item.media.image) : nullptr;
                    spawnAvatarObjects.emplace_back(go);
                }
        }
    }
    // Set last, so a waiting fade-in finds the finished views at the next Update.
    avatarLoaded = true;
}

void GamePlayDressUp::ClearAvatarObjects() {
    for (auto& o : spawnAvatarObjects)
        if (o) Platform::TweenManager::Instance().Kill(o.Get());
    DressUpViewPool::GiveBackAll(spawnAvatarObjects);
}

// The renderer is looked up through a handle at each step, so a view destroyed during the tween is
// skipped. With hideAtEnd only the renderer is switched off; the object stays in the list for
// ShowAndFadeIn.
void GamePlayDressUp::TweenColor(Platform::GameObject* go, Platform::Color to, float seconds, bool hideAtEnd) {
    Platform::Handle<Platform::GameObject> h(go);
    auto renderer = [h]() -> Platform::SpriteRenderer* {
        return h ? h->GetComponent<Platform::SpriteRenderer>() : nullptr;
    };
    auto tween = Platform::Tweens::Rgba(
        go,
        [renderer] {
            auto* r = renderer();
            return r ? r->color : Platform::Color::White();
        },
        [renderer](Platform::Color c) {
            if (auto* r = renderer()) r->color = c;
        },
        to, seconds);
    if (hideAtEnd)
        tween.OnComplete([renderer] {
            if (auto* r = renderer()) r->SetEnabled(false);
        });
}

void GamePlayDressUp::FadeOutAvatar(float seconds) {
    if (!avatarImageHolderOnScene) return;
    for (auto& o : spawnAvatarObjects) {
        auto* r = o ? o->GetComponent<Platform::SpriteRenderer>() : nullptr;
        if (!r) continue;
        TweenColor(o.Get(), Platform::Color{1, 1, 1, 0}, seconds, true);
    }
}

void GamePlayDressUp::ShowAndFadeIn(float seconds) {
    for (auto& o : spawnAvatarObjects) {
        auto* r = o ? o->GetComponent<Platform::SpriteRenderer>() : nullptr;
        if (!r) continue;
        r->SetEnabled(true);
        TweenColor(o.Get(), Platform::Color::White(), seconds, false);
    }
}

void GamePlayDressUp::FadeInAvatar(float seconds) {
    if (!avatarImageHolderOnScene) return;
    // Waits for the build when it is still running; Update resumes it.
    pendingFadeIn_ = seconds;
    // Starts the fade at once when the avatar is already built. A further call while waiting just
    // replaces the duration.
    Update(0);
}

void GamePlayDressUp::Update(float) {
    if (!pendingFadeIn_ || !avatarLoaded) return;
    const float seconds = *pendingFadeIn_;
    // Cleared so that one request starts one fade, not a new one each frame.
    pendingFadeIn_.reset();
    ShowAndFadeIn(seconds);
}

}  // namespace Assets::Scripts::DressUp
