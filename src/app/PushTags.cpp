/*
 * Keeps push tags in one process-wide map and hands each new one to the sink, if set.
 */
#include "app/PushTags.h"

namespace Quillora {

namespace {
struct State {
    std::map<std::string, std::string> tags;
    PushTags::Sink sink;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void PushTags::AddTag(const std::string& key, const std::string& value) {
    state().tags[key] = value;
    if (state().sink) state().sink(key, value);
}

void PushTags::SetSink(Sink sink) { state().sink = std::move(sink); }

// A live reference: later AddTag calls show in it.
const std::map<std::string, std::string>& PushTags::Recorded() { return state().tags; }

void PushTags::Reset() { state() = State{}; }

}  // namespace Quillora
