#pragma once

namespace Quillora::UI {

// A callback target of the message boxes: after the player confirms, its PopupCallback
// runs 0.1 s later (the component must still exist by then).
class PopupCallbackReceiver {
public:
    virtual ~PopupCallbackReceiver() = default;
    virtual void PopupCallback() = 0;
};

}  // namespace Quillora::UI
