#pragma once

#include <string>
#include <vector>

#include "home/ChaptersGroupResponse.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace Quillora::Home {

class ChLChapter;

// One season of the chapter list: a header that folds its chapter rows in and out.
//   Header (tap) / Header/Title, Header/Chevron ; Chapters (rows go here) ; RowTemplate (inactive)
class ChLSeason : public Platform::ComponentT<ChLSeason> {
public:
    Platform::Handle<Platform::Text> text;
    Platform::Handle<Platform::GameObject> chapterTemplate;
    Platform::Handle<Platform::GameObject> chapterContainer;
    std::vector<Platform::Handle<ChLChapter>> list;
    bool val = true;

    void SetData(const std::string& title, const std::vector<ChaptersGroupResponse::Chapter>& chapters);
    // The header's tap: folds or unfolds the rows.
    void ResetChilds();

    void Awake() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;
};

}  // namespace Quillora::Home
