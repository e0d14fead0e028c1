#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/time/Routine.h"
#include "platform/ui/UiEvent.h"

namespace Platform {
class Text;
}

namespace Quillora::TypeWriter {

// Reveals a text on the Text of its own object one UTF-16 unit at a time, optionally with a
// blinking "_" cursor, and raises PrintCompleted once the whole text shows (typed or skipped).
// A text of L units takes StartDelay + L × interval seconds: the event comes one interval
// after the last character.
class TextTypewriterEffect : public Platform::ComponentT<TextTypewriterEffect> {
public:
    static constexpr const char* INVOKE_START = "TypeWriterStart";
    static constexpr const char* INVOKE_CURSOR = "TypeWriterCursor";
    static constexpr float INTERVAL_BEFORE_START = 0.1f;
    static constexpr float INTERVAL_STARTED = 0.03f;

    // --- layout settings ---
    float StartDelay = 0.f;
    bool ESC = true;
    bool Cursor = false;
    float CursorInterval = 0.5f;

    // --- state ---
    float interval = INTERVAL_BEFORE_START;
    std::u16string t1;  // shown so far
    std::u16string t2;  // the whole text
    Platform::Handle<Platform::Text> text;
    int n = -1;
    bool _cursor = false;
    bool ok = false;
    int Speed = 0;

    Platform::UiEvent<> PrintCompleted;

    // Seconds between two characters once started (the reader's text speed); 0 shows a text whole.
    void SetCharacterInterval(float seconds);
    float CharacterInterval() const { return startedInterval_; }

    void TypeText(std::string_view str);
    void Skip();
    bool IsTyping() const;

    void Start() override;
    void Update(float deltaTime) override;
    void OnDisable() override;

    // A copy is a fresh, idle effect with the same settings; listeners stay with the original.
    TextTypewriterEffect() = default;
    TextTypewriterEffect(const TextTypewriterEffect& other);
    TextTypewriterEffect& operator=(const TextTypewriterEffect&) = delete;

private:
    // The work of the component's start, done at the earliest of Start and the first
    // TypeText/Skip, so that a text given in the frame the panel is switched on is not
    // wiped by the start one frame later.
    void EnsureStarted();
    void StopAll();
    void Show(bool withCursor);
    void BlinkCursor();
    void BeginRoutine();
    static Platform::Routine TypeRoutine(Platform::Handle<TextTypewriterEffect> self);

    bool startDone_ = false;
    float startedInterval_ = INTERVAL_STARTED;
    Platform::RoutineHandle routine_;
};

}  // namespace Quillora::TypeWriter
