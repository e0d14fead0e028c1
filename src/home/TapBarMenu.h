#pragma once

#include <array>

#include "app/AppEvent.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace Quillora {
class CustomScreen;
}

namespace Quillora::Home {

// Tabs of the tab bar; the numbers index the tab images (no tab uses 2).
enum class TapScreen { Home = 0, Chapters = 1, Gift = 3, DressUp = 4, Memories = 5, Settings = 6, QuestionMark = 7 };

// A tab bar with the destinations of the navigation panel. It stays hidden in this game, but
// its handlers are also the entry points of notification pages (free energy, dress-up).
//   Tabs/<Home|Chapters|Gift|DressUp|Memories|Settings|QuestionMark>, each with an Image
class TapBarMenu : public Platform::ComponentT<TapBarMenu> {
public:
    static constexpr int TAB_SLOTS = 8;
    static inline Platform::Handle<TapBarMenu> instance;

    std::array<Platform::Handle<Platform::Image>, TAB_SLOTS> buttonImages;
    Platform::Handle<Platform::GameObject> memoriesPanel;
    Platform::Handle<Platform::GameObject> dressupPanel;

    void HomeButtonClickEvent();
    void ChaptersListButtonClicked();
    void FreeApClickEvent();
    void DressUpClickEvent();
    void MemoriesClickEvent();
    void SettingsButtonClickEvent();
    void QuestionMarkEvent();
    void SetColor(TapScreen tab);

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void OnLoadGameData();
    void Open(CustomScreen* destination, TapScreen tab);
    AppEvent::Id loadSubscription_ = 0;
};

}  // namespace Quillora::Home
