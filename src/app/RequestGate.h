#pragma once

namespace Quillora::UI {

// Keeps a button that sends a request from sending it again while the first is in flight:
// a double tap over a slow network would otherwise act on two answers (the second one
// finding its screen already shown and leaving the loading panel up).
class RequestGate {
public:
    // True, and the gate closes, when no request of this gate is in flight.
    bool TryEnter() {
        if (inFlight_) return false;
        inFlight_ = true;
        return true;
    }
    // The answer has arrived (or the request was given up): the button works again.
    void Leave() { inFlight_ = false; }
    bool InFlight() const { return inFlight_; }

private:
    bool inFlight_ = false;
};

}  // namespace Quillora::UI
