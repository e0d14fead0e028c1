/*
 * Carries a chapter's traffic with the server and turns the answers into screen states. Starting a
 * chapter is a chain: the start response is held back, the picture list is fetched and downloaded,
 * and only then is the held response parsed and the caller told. An answer to a step is a single
 * request whose response is parsed at once or reported as a refusal. Handlers check for logout,
 * lack of energy and errors before using a payload, and the paths that give up take the loading
 * panel down. Replies are dropped if the wrapper no longer exists.
 */
#include "story/GameDataWrapper.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "app/Config.h"
#include "app/GameManager.h"
#include "app/LoadingPanel.h"
#include "app/PushTags.h"
#include "app/Utils.h"
#include "cache/AssetCache.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"

namespace Quillora::GamePlay {

namespace {

// Null when no game manager is running; each caller has its own fallback for that.
GameManager* Root() { return GameManager::Instance.Get(); }

// The server's counters are the only truth about energy and coins; an answer without them
// leaves the read-outs as they are.
void CopySessionCounters(const Api::BaseRootObject& response) {
    GameManager* root = Root();
    if (!root || !root->gameData || !response.session) return;
    // Avatar and advert data are tested separately, because a response may carry either one alone.
    if (const auto& avatar = response.session->avatar)
        root->gameData->UpdateEnergyInfo(avatar->energy_daily, avatar->energy_premium, avatar->coins);
    if (const auto& ads = response.session->ads) root->UpdateSessionAdsData(*ads);
}

// Prefers the game manager's own check and falls back to the plain test on the response when there
// is no manager.
bool IsLoggedOut(const Api::BaseRootObject& response) {
    if (GameManager* root = Root()) return root->Response_IsLoggedOut(response);
    return response.IsLoggedOut();
}

// Without a game manager to show them, the errors go to the log one by one.
void ShowErrors(const std::string& header, const Api::BaseRootObject& response) {
    if (GameManager* root = Root()) {
        root->Response_ShowErrors(header, response, true);
        return;
    }
    for (const std::string& e : response.errors) Platform::LogError(header + ": " + e);
}

}  // namespace

GameDataWrapper& GameDataWrapper::Instance() {
    static GameDataWrapper instance;
    return instance;
}

// --- what goes on the wire ---

std::string GameDataWrapper::BuildStartBody() {
    ChapterDataResponse::InputParamsAnswer params;
    params.value = 0;
    params.api = "unity";
    // The server reads the members in declaration order; a plain JSON object would sort them.
    nlohmann::ordered_json body;
    // Gives {"value":0,"api":"unity"}; sorted by name, "api" would come first.
    body["value"] = params.value;
    body["api"] = params.api;
    return body.dump();
}

// Only the text goes through the JSON library, which adds the quotes and escapes what needs it;
// the rest is fixed. The input Ann gives { "inputs": { "1": "Ann"} }, and a quote typed by the
// player becomes \" and cannot end the string early.
std::string GameDataWrapper::BuildInputBody(const std::string& text) {
    // Invalid UTF-8 typed on some keyboards is replaced rather than refused, so a body is
    // always sent.
    const std::string quoted = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return "{ \"inputs\": { \"1\": " + quoted + "} }";
}

// Collects the pictures of characters and then places into one map keyed by token. For a repeated
// token the first usable entry wins: if a character and a place both use "a1", the character's
// address is kept. An entry without an address is passed over and does not block a later one with
// the same token.
std::map<std::string, Helpers::Asset> GameDataWrapper::BuildAssetRequests(
    const GetChapterAssetsResponse::Payload& payload) {
    std::map<std::string, Helpers::Asset> files;
    auto add = [&files](const std::string& token, const std::string& url) {
        // The pictures are looked up by token later; one without a token could never be found.
        if (token.empty()) {
            if (!url.empty()) Platform::LogWarning("chapter asset without token skipped: " + url);
            return;
        }
        if (url.empty() || files.count(token)) return;
        Helpers::Asset asset;
        asset.srcUrl = url;
        // Marks the chapter's pictures as not subject to expiry in the asset cache.
        asset.isExpirable = false;
        files.emplace(token, std::move(asset));
    };
    for (const auto& npc : payload.npcs)
        for (const auto& item : npc.items) add(item.token, item.url);
    for (const auto& place : payload.places)
        for (const auto& item : place.items) add(item.token, item.url);
    return files;
}

// --- requests ---

void GameDataWrapper::Send(const std::string& uri, const std::string& method, std::string body,
                           std::function<void(GameDataWrapper&, const std::string&)> handler, bool idempotent) {
    // Common path of all requests here: it adds the body and, if game data exists, the login
    // headers, then hands the raw text of the reply to the handler.
    auto request = std::make_shared<Api::CSRequestHelper>(uri, method);
    request->BodyString = std::move(body);
    if (GameManager* root = Root(); root && root->gameData) request->Headers = root->gameData->buildAuthDict();
    // One key for every attempt of the request: the server applies a resent answer once.
    if (idempotent) request->MakeIdempotent();
    // The weak pointer is tested before the wrapper is touched, as the captured this pointer
    // cannot show by itself that the object is gone.
    std::weak_ptr<int> alive = alive_;
    Api::ClientServerManager::SendServerCall(
        request,
        Api::ClientServerManager::TextCallback([this, alive, handler = std::move(handler)](const std::string& text) {
            if (alive.expired()) return;
            handler(*this, text);
        }),
        true, false);
}

// Stores both callbacks for the whole chain, so a second start before the first has finished
// replaces them. The loading panel goes up here and comes down when the chain ends or gives up.
void GameDataWrapper::StartChapter(int chapterId, DataLoadedCallback onDataLoaded, ProgressCallback onProgress) {
    EnableLoadingPanel(true);
    onDataLoadedAction = std::move(onDataLoaded);
    onDataProgress = std::move(onProgress);
    Send(Api::RestApi::getAPI_ChapterStart(chapterId), "PUT", BuildStartBody(),
         [](GameDataWrapper& self, const std::string& text) { self.OnStartResponse(text); });
}

// Holds the first step back until its pictures are there. An unreadable reply ends the chain, and
// the loaded callback is not called.
void GameDataWrapper::OnStartResponse(const std::string& text) {
    ChapterDataResponse::RootObject response;
    if (!Api::ClientServerManager::ParseResponse(text, response)) {
        EnableLoadingPanel(false);
        return;
    }
    if (!ParseResponse(response)) return;
    // Must come before the response is moved into storage on the next line, after which its
    // session data can no longer be relied on.
    CopySessionCounters(response);
    postponeResponse = std::move(response);
    RequestChapterAssets();
}

void GameDataWrapper::RequestChapterAssets() {
    // Raised again because a retry enters the chain here, not through StartChapter.
    EnableLoadingPanel(true);
    Send(Api::RestApi::getAPI_GetChapterAssets(), "GET", "",
         [](GameDataWrapper& self, const std::string& text) { self.OnAssetsResponse(text); });
}

// Checks the list in the order unreadable, logged out, errors, and only then starts the download.
// Errors are shown to the player; a logout is left to the login check.
void GameDataWrapper::OnAssetsResponse(const std::string& text) {
    GetChapterAssetsResponse::RootObject response;
    if (!Api::ClientServerManager::ParseResponse(text, response)) {
        EnableLoadingPanel(false);
        return;
    }
    if (IsLoggedOut(response)) {
        EnableLoadingPanel(false);
        return;
    }
    if (GameManager::Response_HasErrors(response)) {
        ShowErrors("getAPI_GetChapterAssets", response);
        EnableLoadingPanel(false);
        return;
    }
    Helpers::AssetCache* cache = Helpers::AssetCache::Create(nullptr);
    // Having no cache is treated like a failed download, so it leads to the same offer to retry.
    if (!cache) {
        OnAssetsDownloaded(false);
        return;
    }
    std::weak_ptr<int> alive = alive_;
    // The progress callback is passed on but kept in the member, so a download started by a retry
    // reports to the same place.
    cache->EnqueueResAndWait(
        BuildAssetRequests(response.payload),
        [this, alive](bool success) {
            if (!alive.expired()) OnAssetsDownloaded(success);
        },
        onDataProgress);
}

// On failure only the picture list and download are repeated. The chapter is not started a second
// time, since its response is still held in postponeResponse.
void GameDataWrapper::OnAssetsDownloaded(bool success) {
    if (!success) {
        std::weak_ptr<int> alive = alive_;
        auto retry = [this, alive] {
            if (!alive.expired()) RequestChapterAssets();
        };
        if (GameManager* root = Root()) {
            root->Response_ErrorRetry(0, retry);
        } else {
            EnableLoadingPanel(false);
            Platform::LogError("chapter pictures could not be downloaded and no root can offer a retry");
        }
        return;
    }
    EnableLoadingPanel(false);
    GamePlayScreenState state;
    sceneParser.Parse(postponeResponse, state);
    // Stored before the callback runs, so the callback can already read the first step from here.
    startGameState = std::move(state);
    // The callback may start another chapter, which replaces the stored one.
    auto loaded = onDataLoadedAction;
    // A local copy is called, so replacing the member from inside does not destroy the function
    // that is running.
    if (loaded) loaded();
}

// For steps with a single way on: it sends answer 1.
void GameDataWrapper::SendAnswer(AnswerCallback OnAnswerReceived) { SendAnswer(1, std::move(OnAnswerReceived)); }

void GameDataWrapper::SendAnswer(int answerId, AnswerCallback OnAnswerReceived) {
    _SendAnswer(answerId, "", std::move(OnAnswerReceived));
}

// Typed text also goes out as answer 1, with the text in the body; a plain choice sends an empty
// body.
void GameDataWrapper::SendInputString(const std::string& text, AnswerCallback OnAnswerReceived) {
    _SendAnswer(1, BuildInputBody(text), std::move(OnAnswerReceived));
}

// The answer number and the character type are part of the address. The configuration is read for
// each answer, so a change applies from the next one.
void GameDataWrapper::_SendAnswer(int answerSelected, std::string serializedPutData, AnswerCallback OnAnswerReceived) {
    const bool animated = Config::GetConfigString("npcType") == "animated";
    Send(
        Api::RestApi::getAPI_ChapterAnswer(answerSelected, animated), "PUT", std::move(serializedPutData),
        [OnAnswerReceived = std::move(OnAnswerReceived)](GameDataWrapper& self, const std::string& text) {
            self.OnAnswerResponse(text, OnAnswerReceived);
        },
        /*idempotent=*/true);
}

// Sorts a reply into unusable, logged out, refused or accepted, in that order. Only an accepted
// one reaches OnAnswerReceived; the first and third are reported through onAnswerRefused when it
// is set.
void GameDataWrapper::OnAnswerResponse(const std::string& text, const AnswerCallback& OnAnswerReceived) {
    ChapterDataResponse::RootObject response;
    if (!Api::ClientServerManager::ParseResponse(text, response)) {
        EnableLoadingPanel(false);
        // Nothing usable came back: the player may answer the same step again.
        if (auto refused = onAnswerRefused) refused(AnswerRefusal{});
        return;
    }
    if (IsLoggedOut(response)) {
        EnableLoadingPanel(false);
        return;
    }
    // A refused answer keeps the player on the step: the screen says why and asks again,
    // rather than leaving a dead step or sending the player home.
    const bool outOfEnergy = Response_OutOfPAPoints(response);
    // Without a refusal callback this branch is skipped, and ParseResponse below stops the same
    // cases, showing the errors itself.
    if ((outOfEnergy || GameManager::Response_HasErrors(response)) && onAnswerRefused) {
        EnableLoadingPanel(false);
        CopySessionCounters(response);
        AnswerRefusal refusal;
        refusal.outOfEnergy = outOfEnergy;
        // Puts one error on each line with no break before the first: "a" and "b" become "a", a
        // line break, "b". With no errors the message stays empty.
        for (const std::string& e : response.errors) refusal.message += (refusal.message.empty() ? "" : "\n") + e;
        auto refused = onAnswerRefused;
        // Called through a copy, as the screen may set a different callback while handling the
        // refusal.
        refused(refusal);
        return;
    }
    if (!ParseResponse(response)) return;
    // The read-outs must show the answer's counters before its step is on screen.
    CopySessionCounters(response);
    // A fresh state for each answer, so nothing is carried over from the step before.
    GamePlayScreenState state;
    sceneParser.Parse(response, state);
    PushTags::AddTag("speaker_sentence", state.text);
    PushTags::AddTag("speaker_name", state.npcHeaderText);
    if (OnAnswerReceived) OnAnswerReceived(state);
}

// --- the response check ---

bool GameDataWrapper::Response_OutOfPAPoints(const ChapterDataResponse::RootObject& response) {
    return response.payload.events.bank == "consumable";
}

// True only if the payload may be used. Each false result has already taken the loading panel
// down, so callers just return. Lack of energy is tested before errors and ends without an error
// message.
bool GameDataWrapper::ParseResponse(const ChapterDataResponse::RootObject& response) {
    if (IsLoggedOut(response)) {
        EnableLoadingPanel(false);
        return false;
    }
    if (Response_OutOfPAPoints(response)) {
        EnableLoadingPanel(false);
        return false;
    }
    if (GameManager::Response_HasErrors(response)) {
        ShowErrors("ChapterTitleScreen.ParseResponse", response);
        EnableLoadingPanel(false);
        return false;
    }
    return true;
}

// --- small services ---

float GameDataWrapper::GetConfigNPCScaleFactor() const { return Config::GetConfigNPCScaleFactor(); }

// Does nothing when no loading panel exists, so the chain above also runs without one.
void GameDataWrapper::EnableLoadingPanel(bool visible) {
    if (auto* panel = UI::LoadingPanel::instance.Get()) panel->EnableDisableObject(visible, false);
}

void GameDataWrapper::EnableLoadingPanelSplashBackground(bool visible) {
    if (auto* panel = UI::LoadingPanel::instance.Get()) panel->EnableSplashBackground(visible);
}

// A missing panel counts as not loading.
bool GameDataWrapper::IsLoadingPanelEnabled() const {
    auto* panel = UI::LoadingPanel::instance.Get();
    return panel && panel->IsLoading();
}

// Any code other than the three bubble labels gives white.
Platform::Color GameDataWrapper::GetColor(int code) const {
    switch (code) {
        case GAMEPLAY_BUBBLE_LABEL_ME_BKCOLOR:
            return Helpers::Utils::Color("#FEA005");
        case GAMEPLAY_BUBBLE_LABEL_MALE_BKCOLOR:
            return Helpers::Utils::Color("#03A9F4");
        case GAMEPLAY_BUBBLE_LABEL_FEMALE_BKCOLOR:
            return Helpers::Utils::Color("#E83687");
        default:
            return Platform::Color::White();
    }
}

}  // namespace Quillora::GamePlay
