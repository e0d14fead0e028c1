/*
 * Builds a real stage, plays one or two step documents on it and captures a frame. Both documents
 * are read before the stage is created, so a bad file ends the run early. The view gets a picture
 * loader backed by a folder, is enabled and initialised, and then receives the previous step and
 * the current one. Fades and delayed calls move on only with the engine's clock, which is why it
 * is advanced after each staging.
 */
#include "shell/StepPreview.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <span>

#include "net/JsonRead.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/storage/FileBytes.h"
#include "scene/ChapterDataResponse.h"
#include "scene/GameV3SceneParser.h"
#include "stage/GameSceneView.h"
#include "stage/GameSceneWeather.h"
#include "stage/SceneStaging.h"
#include "stage/ScreenTransition.h"

namespace Quillora::GamePlay {

namespace {

// Seconds after a step is applied until every fade, zoom and scroll it started is over.
constexpr double SETTLE_SECONDS = 1.2;

// On failure the reason goes into error and state is left untouched, since the parser runs only
// after the document has been read.
bool ReadStep(const std::string& file, GamePlayScreenState& state, std::string& error) {
    auto text = Platform::ReadFileBytes(file);
    if (!text) {
        error = "cannot read " + file;
        return false;
    }
    ChapterDataResponse::RootObject root;
    if (!Api::JsonRead::ParseDocument(*text, root)) {
        error = file + " is not a step document (a JSON object)";
        return false;
    }
    GameV3SceneParser parser;
    parser.Parse(root, state);
    return true;
}

// Tokens are file names inside the assets folder, never paths out of it.
bool SafeToken(const std::string& token) {
    if (token.empty() || token.size() > 200) return false;
    // The parameter is an unsigned char because std::isalnum is undefined for negative values,
    // which non-ASCII bytes give where char is signed. Single dots pass, so "a.b" is accepted and
    // "a..b" is not.
    return std::all_of(token.begin(), token.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.'; }) &&
           token.find("..") == std::string::npos;
}

// The map sits behind a shared pointer because a std::function may be copied: the copies then
// share one cache and give the same sprite. A failed lookup is stored too, so a missing picture is
// reported once and stays null.
GameSceneView::SpriteLoader FolderLoader(const std::string& dir) {
    auto cache = std::make_shared<std::map<std::string, Platform::SpritePtr>>();
    return [dir, cache](const std::string& token) -> Platform::SpritePtr {
        // The same token must give the same picture: the stage tells a kept background by identity.
        if (auto it = cache->find(token); it != cache->end()) return it->second;
        Platform::SpritePtr sprite;
        if (SafeToken(token)) {
            // For the token "room" this tries room.png, room.jpg and room.jpeg in that order. A
            // file that exists but cannot be decoded does not end the search.
            for (const char* ext : {".png", ".jpg", ".jpeg"}) {
                const std::filesystem::path p = std::filesystem::path(dir) / (token + ext);
                std::error_code ec;
                if (!std::filesystem::is_regular_file(p, ec)) continue;
                if (auto img = Platform::ImageCodec::DecodeFile(p.string())) {
                    sprite = Platform::Sprite::Create(Platform::Texture::FromImage(std::move(*img)));
                    break;
                }
            }
        }
        if (!sprite) std::cerr << "preview: no picture for \"" << token << "\" in " << dir << "\n";
        (*cache)[token] = sprite;
        return sprite;
    };
}

}  // namespace

int PreviewStep(Platform::Engine& engine, const std::string& stepFile, const std::string& previousFile,
                const std::string& assetsDir, const std::string& outPng, double afterSeconds) {
    std::string error;
    GamePlayScreenState current, previous;
    if (!ReadStep(stepFile, current, error) || (!previousFile.empty() && !ReadStep(previousFile, previous, error))) {
        std::cerr << "preview: " << error << "\n";
        return 1;
    }
    GameSceneView* view = GameSceneView::Create();
    if (!view) {
        std::cerr << "preview: the stage could not be built (see the log)\n";
        return 1;
    }
    Platform::Handle<Platform::GameObject> stageRoot = view->gameObject();
    view->spriteLoader = FolderLoader(assetsDir);
    GameSceneWeather* weather = GameSceneWeather::instance.Get();
    view->EnableDisable(true);
    view->CustomInit();
    if (weather) {
        weather->EnableDisable(true);
        weather->CustomInit();
    }
    engine.AdvanceSeconds(1.0 / 60);
    if (!previousFile.empty()) {
        const float v = SceneStaging::Stage(*view, weather, previous);
        engine.AdvanceSeconds(v + SETTLE_SECONDS);
        view->StopSpeakAnimation();
    }
    const float v = SceneStaging::Stage(*view, weather, current);
    // A negative afterSeconds waits for the staging time plus the settle time: 0.6 s of staging
    // gives 1.8 s. Zero or more is used as given, so a small value catches the step in
    // mid-transition.
    engine.AdvanceSeconds(afterSeconds >= 0 ? afterSeconds : v + SETTLE_SECONDS);
    const auto shot = engine.Screenshot(outPng);
    const bool ok = shot.ok();
    if (!ok) std::cerr << "preview: " << shot.error() << "\n";
    else std::cerr << "preview: staged in " << v << " s; frame written to " << outPng << "\n";

    view->CustomDone();
    if (auto* g = stageRoot.Get()) Platform::GameObject::Destroy(g);
    // The transition kit is reached through its own instance rather than through the stage root,
    // so it is destroyed separately.
    if (auto* kit = ScreenTransition::Instance.Get()) Platform::GameObject::Destroy(kit->gameObject());
    engine.AdvanceSeconds(1.0 / 60);
    return ok ? 0 : 1;
}

}  // namespace Quillora::GamePlay
