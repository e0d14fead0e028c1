#pragma once

#include <string>
#include <vector>

#include "app/CustomScreen.h"
#include "home/ChaptersGroupResponse.h"

namespace Quillora::Home {

// Every chapter of the story grouped by season, from the groups the home screen loaded last.
// The list is rebuilt each time it opens, so folded seasons open again on the next visit.
//   Topbar, Scroll/Viewport/Content (seasons), SeasonTemplate (inactive), BtnClose
class ChaptersListScreen : public Platform::ComponentT<ChaptersListScreen, CustomScreen> {
public:
    static constexpr float FINISH_DELAY = 0.25f;
    static constexpr float LIST_SIDE_MARGIN = 16.f;
    static constexpr const char* FINISH_INVOKE = "FinishOpening";

    static inline Platform::Handle<ChaptersListScreen> instance;
    static inline Platform::Handle<Platform::GameObject> canvas;

    Platform::Handle<Platform::GameObject> seasonTemplate;
    Platform::Handle<Platform::GameObject> seasonContainer;
    // The home screen's groups, shared rather than copied.
    const std::vector<ChaptersGroupResponse::Items>* chaptersGroupsItems = nullptr;

    bool HasOpenAnim() override { return true; }
    bool HasCloseAnim() override { return true; }
    void OnScreenInit(const std::vector<std::string>& parameters) override;
    void OnScreenClose() override;
    void OnCloseClicked();
    void PopupCallback();

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void FinishOpening();
    // Rows for home's current chapter groups, replacing any shown.
    void BuildList();
};

}  // namespace Quillora::Home
