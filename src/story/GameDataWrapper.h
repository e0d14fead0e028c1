#pragma once

#include <map>
#include <memory>
#include <string>

#include "cache/Asset.h"
#include "scene/ChapterDataResponse.h"
#include "scene/GameV3SceneParser.h"
#include "scene/GetChapterAssetsResponse.h"
#include "story/BaseGameWrapper.h"

namespace Quillora::GamePlay {

// The chapter being played, as the server sees it: starts a chapter (start request, every
// picture it needs, then its first step), sends the player's answers and typed texts, and
// turns each answer into the next GamePlayScreenState. Main thread only; every callback runs
// on the main thread. It keeps no record of the current step: each answer's state goes
// straight to its callback.
class GameDataWrapper : public BaseGameWrapper {
public:
    // Seconds between two answer requests; the gameplay screen waits them out.
    static constexpr float RESTAPI_MINIMUM_DELAY = 1.0f;

    // The one session of the run, made on first use.
    static GameDataWrapper& Instance();

    GameDataWrapper() = default;
    GameDataWrapper(const GameDataWrapper&) = delete;
    GameDataWrapper& operator=(const GameDataWrapper&) = delete;

    void StartChapter(int chapterId, DataLoadedCallback onDataLoaded, ProgressCallback onProgress) override;
    const GamePlayScreenState& GetInitialGamePlayScreenState() const override { return startGameState; }
    void SendAnswer(AnswerCallback OnAnswerReceived) override;
    void SendAnswer(int answerId, AnswerCallback OnAnswerReceived) override;
    void SendInputString(const std::string& text, AnswerCallback OnAnswerReceived) override;
    float GetConfigNPCScaleFactor() const override;
    void EnableLoadingPanel(bool visible) override;
    void EnableLoadingPanelSplashBackground(bool visible) override;
    bool IsLoadingPanelEnabled() const override;
    Platform::Color GetColor(int code) const override;

    // True when `response` may be used; otherwise the loading panel is hidden and, for server
    // errors, the errors are shown.
    bool ParseResponse(const ChapterDataResponse::RootObject& response);
    // The player cannot pay for the step the answer leads to.
    static bool Response_OutOfPAPoints(const ChapterDataResponse::RootObject& response);

    // --- what goes on the wire, public for tests and tools ---
    // {"value":0,"api":"unity"}, members in this order.
    static std::string BuildStartBody();
    // { "inputs": { "1": <text as a JSON string>} }
    static std::string BuildInputBody(const std::string& text);
    // Cache key to download for every picture of the list: characters first, then places,
    // each in order; the first item of a token wins, items without token or address are left out.
    static std::map<std::string, Helpers::Asset> BuildAssetRequests(const GetChapterAssetsResponse::Payload& payload);

private:
    void OnStartResponse(const std::string& text);
    void RequestChapterAssets();
    void OnAssetsResponse(const std::string& text);
    void OnAssetsDownloaded(bool success);
    void _SendAnswer(int answerSelected, std::string serializedPutData, AnswerCallback OnAnswerReceived);
    void OnAnswerResponse(const std::string& text, const AnswerCallback& OnAnswerReceived);
    // Sends with the loading indicator on and the interface not blocked; `handler` is dropped
    // when this session is gone by the time the answer arrives.
    void Send(const std::string& uri, const std::string& method, std::string body,
              std::function<void(GameDataWrapper&, const std::string&)> handler, bool idempotent = false);

    GameV3SceneParser sceneParser;
    // The start document, kept until every picture of the chapter is in; a retry of the
    // download reuses it.
    ChapterDataResponse::RootObject postponeResponse;
    DataLoadedCallback onDataLoadedAction;
    ProgressCallback onDataProgress;
    GamePlayScreenState startGameState;
    // Answers in flight hold a weak view of it, so they never reach a destroyed session.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Quillora::GamePlay
