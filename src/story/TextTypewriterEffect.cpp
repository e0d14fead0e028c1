#include "story/TextTypewriterEffect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gfx/TextUnits.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Text.h"

namespace Quillora::TypeWriter {

namespace {

// A surrogate pair is revealed in two steps; until its second half arrives the first half
// stays off screen rather than drawing a replacement mark for one frame.
std::string Displayable(const std::u16string& units) {
    std::u16string_view v(units);
    if (!v.empty() && v.back() >= 0xD800 && v.back() <= 0xDBFF) v.remove_suffix(1);
    return Platform::Utf16ToUtf8(v);
}

}  // namespace

TextTypewriterEffect::TextTypewriterEffect(const TextTypewriterEffect& other)
    : Platform::ComponentT<TextTypewriterEffect>(other),
      StartDelay(other.StartDelay),
      ESC(other.ESC),
      Cursor(other.Cursor),
      CursorInterval(other.CursorInterval) {}

void TextTypewriterEffect::EnsureStarted() {
    if (startDone_) return;
    startDone_ = true;
    auto* t = gameObject()->GetComponent<Platform::Text>();
    if (!t) {
        Platform::LogError("This object does not contain text component!");
        ok = false;
        return;
    }
    text = t;
    t->text.clear();
    interval = startedInterval_;
    Speed = 2000;
    ok = true;
}

void TextTypewriterEffect::Start() { EnsureStarted(); }

void TextTypewriterEffect::SetCharacterInterval(float seconds) {
    startedInterval_ = std::max(0.f, seconds);
    if (startDone_) interval = startedInterval_;
}

void TextTypewriterEffect::StopAll() {
    auto& s = Platform::Scheduler::Instance();
    s.StopRoutine(routine_);
    routine_ = {};
    s.CancelInvoke(this, INVOKE_START);
    s.CancelInvoke(this, INVOKE_CURSOR);
    n = -1;
    t1.clear();
}

void TextTypewriterEffect::TypeText(std::string_view str) {
    EnsureStarted();
    StopAll();
    t2 = Platform::Utf8ToUtf16(str);
    if (startedInterval_ <= 0.f) {
        Skip();
        return;
    }
    Platform::Handle<TextTypewriterEffect> self(this);
    auto& s = Platform::Scheduler::Instance();
    s.Invoke(this, INVOKE_START, StartDelay, [self] {
        if (self) self->BeginRoutine();
    });
    if (Cursor) {
        BlinkCursor();
        s.InvokeRepeating(this, INVOKE_CURSOR, CursorInterval, CursorInterval, [self] {
            if (self) self->BlinkCursor();
        });
    }
}

void TextTypewriterEffect::BeginRoutine() {
    routine_ =
        Platform::Scheduler::Instance().StartRoutine(this, TypeRoutine(Platform::Handle<TextTypewriterEffect>(this)));
}

Platform::Routine TextTypewriterEffect::TypeRoutine(Platform::Handle<TextTypewriterEffect> self) {
    auto& scheduler = Platform::Scheduler::Instance();
    // Characters are due on a fixed grid from the start, so typing keeps its pace whatever
    // the frame rate: a frame that passes several due times shows them all at once.
    double due = scheduler.Now();
    for (;;) {
        TextTypewriterEffect* e = self.Get();
        if (!e) co_return;
        if (e->n >= static_cast<int>(e->t2.size()) - 1) {
            e->Show(e->Cursor);
            // A listener may start a new text; this routine must not be mistaken for its.
            e->routine_ = {};
            e->PrintCompleted.Invoke();
            co_return;
        }
        e->n += 1;
        e->t1.push_back(e->t2[static_cast<size_t>(e->n)]);
        due += e->interval;
        if (due > scheduler.Now() + 1e-9 || e->n >= static_cast<int>(e->t2.size()) - 1) {
            e->Show(e->_cursor && e->Cursor);
            co_await Platform::WaitForSeconds{std::max(0.0, due - scheduler.Now())};
        }
    }
}

void TextTypewriterEffect::Skip() {
    EnsureStarted();
    auto& s = Platform::Scheduler::Instance();
    s.StopRoutine(routine_);
    routine_ = {};
    s.CancelInvoke(this, INVOKE_START);
    t1 = t2;
    n = static_cast<int>(t2.size()) - 1;
    Show(false);
    PrintCompleted.Invoke();
}

bool TextTypewriterEffect::IsTyping() const {
    return routine_.IsRunning() ||
           Platform::Scheduler::Instance().IsInvoking(const_cast<TextTypewriterEffect*>(this), INVOKE_START);
}

void TextTypewriterEffect::Show(bool withCursor) {
    if (!text) return;
    std::string shown = Displayable(t1);
    if (withCursor) shown += "_";
    text->text = std::move(shown);
}

void TextTypewriterEffect::BlinkCursor() {
    Show(_cursor);
    _cursor = !_cursor;
}

void TextTypewriterEffect::Update(float /*deltaTime*/) {
    if (ESC && ok && Platform::Input::backKeyPressed()) Skip();
}

void TextTypewriterEffect::OnDisable() { StopAll(); }

}  // namespace Quillora::TypeWriter
