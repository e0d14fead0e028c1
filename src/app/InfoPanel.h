#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {
class Text;
}

namespace Quillora::UI {

// The developer panel: a strip at the top of the screen that lists error messages. It only
// works in development mode; outside it nothing is shown or logged. It never takes taps.
//   <root>    the strip
//     Text    the accumulated messages
class InfoPanel : public Platform::ComponentT<InfoPanel> {
public:
    static inline Platform::Handle<InfoPanel> instance;

    std::string text;

    void ShowErrorMessage(std::string_view s);
    // `e` may be null; C++ errors carry no source or stack trace of their own, so the caller
    // passes what it knows.
    void ShowExceptionMessage(const std::exception* e, std::string_view source = "", std::string_view stackTrace = "");
    void EnableDisableObject(bool value);

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void Refresh();
    Platform::Handle<Platform::Text> label_;
};

}  // namespace Quillora::UI
