#include "app/AppComponents.h"

#include <string>
#include <utility>

#include "app/LocalizedLabel.h"
#include "platform/ui/ComponentRegistry.h"

namespace Quillora {

void RegisterAppComponents() {
    // {"type": "LocalizedLabel", "key": "PLAY", "shouldCapitalize": false}; placed on an
    // object that also has a Text (before or after it in the component list).
    Platform::ComponentRegistry::Register(
        "LocalizedLabel",
        Platform::ComponentRegistry::SimpleFactory([](Platform::GameObject& go, const nlohmann::json& desc) {
            std::string key;
            bool capitalize = true;
            if (auto e = Platform::LayoutJson::ReadString(desc, "key", key); !e.empty()) return e;
            if (key.empty())
                if (auto e = Platform::LayoutJson::ReadString(desc, "localizedKey", key); !e.empty()) return e;
            if (auto e = Platform::LayoutJson::ReadBool(desc, "shouldCapitalize", capitalize); !e.empty()) return e;
            go.AddComponent<Localization::LocalizedLabel>(std::move(key), capitalize);
            return std::string();
        }));
}

}  // namespace Quillora
