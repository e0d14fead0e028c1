#pragma once

#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "scene/GamePlayScreenState.h"

namespace Quillora::GamePlay {

// What the gameplay screen, the phones and the scene view may ask of the chapter session.
// They hold it through this interface so that a scripted session can stand in for the
// server in tools and tests.
class BaseGameWrapper {
public:
    static constexpr int GAMEPLAY_BUBBLE_LABEL_ME_BKCOLOR = 1;
    static constexpr int GAMEPLAY_BUBBLE_LABEL_MALE_BKCOLOR = 2;
    static constexpr int GAMEPLAY_BUBBLE_LABEL_FEMALE_BKCOLOR = 3;
    static constexpr int GAMEPLAY_BUBBLE_LABEL_TEXT_COLOR = 4;

    using DataLoadedCallback = std::function<void()>;
    // (asset name, downloads finished, downloads in the batch)
    using ProgressCallback = std::function<void(const std::string& assetName, int index, int count)>;
    using AnswerCallback = std::function<void(const GamePlayScreenState& state)>;

    // The server would not take an answer: the player lacks energy for it (`outOfEnergy`), or
    // it refused the answer itself (a typed text it does not accept). The step stays on
    // screen; `message` is the server's own, translated text.
    struct AnswerRefusal {
        bool outOfEnergy = false;
        std::string message;
    };
    using RefusalCallback = std::function<void(const AnswerRefusal& refusal)>;
    // Called, instead of the answer callback, when an answer is refused; none: the refusal is
    // only logged and the answer callback never runs.
    RefusalCallback onAnswerRefused;

    virtual ~BaseGameWrapper() = default;

    virtual void StartChapter(int chapterId, DataLoadedCallback onDataLoaded, ProgressCallback onProgress) = 0;
    virtual const GamePlayScreenState& GetInitialGamePlayScreenState() const = 0;
    virtual void SendAnswer(AnswerCallback OnAnswerReceived) = 0;
    virtual void SendAnswer(int answerId, AnswerCallback OnAnswerReceived) = 0;
    virtual void SendInputString(const std::string& text, AnswerCallback OnAnswerReceived) = 0;
    virtual float GetConfigNPCScaleFactor() const = 0;
    virtual void EnableLoadingPanel(bool visible) = 0;
    virtual void EnableLoadingPanelSplashBackground(bool visible) = 0;
    virtual bool IsLoadingPanelEnabled() const = 0;
    virtual Platform::Color GetColor(int code) const = 0;
};

}  // namespace Quillora::GamePlay
