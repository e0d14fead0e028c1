// libFuzzer target for the client's reading of step documents: answer text as it comes from the
// server goes through the tolerant JSON models of the chapter answers and, for a step, through
// GameV3SceneParser. Nothing here may crash, leak past a step, or read out of bounds, whatever
// the server sends; the parse must also be repeatable, since the chapter session keeps the
// document and parses it again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "net/JsonRead.h"
#include "scene/AddPARewardedVideoResponse.h"
#include "scene/ChapterDataResponse.h"
#include "scene/ChapterSMSResponse.h"
#include "scene/GamePlayScreenState.h"
#include "scene/GameV3SceneParser.h"
#include "scene/GetChapterAssetsResponse.h"

namespace {

using Quillora::GamePlay::GamePlayScreenState;
using Quillora::GamePlay::GameV3SceneParser;
namespace JsonRead = Quillora::Api::JsonRead;

void FuzzCheck(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "step parser fuzz: %s\n", what);
    std::abort();
}

// The parts of a state that the screen shows; two parses of one document must agree on them.
bool SameStep(const GamePlayScreenState& a, const GamePlayScreenState& b) {
    return a.text == b.text && a.npcHeaderText == b.npcHeaderText && *a.answerTexts == *b.answerTexts &&
           *a.answerTextsValue == *b.answerTextsValue && *a.answerPrices == *b.answerPrices &&
           a.characters->size() == b.characters->size() && *a.filters == *b.filters &&
           a.sceneHasAnswers == b.sceneHasAnswers && a.sceneHasInputPanel == b.sceneHasInputPanel &&
           a.sceneHasNPC == b.sceneHasNPC && a.sceneHasMe == b.sceneHasMe &&
           a.endOfChapter_Completed == b.endOfChapter_Completed && a.endOfChapter_Next == b.endOfChapter_Next;
}

void FuzzStep(std::string_view text) {
    namespace CDR = Quillora::GamePlay::ChapterDataResponse;
    CDR::RootObject root;
    if (!JsonRead::ParseDocument(text, root)) return;
    GameV3SceneParser parser;
    GamePlayScreenState first, second;
    parser.Parse(root, first);
    parser.Parse(root, second);
    FuzzCheck(SameStep(first, second), "a kept document parsed differently the second time");
    FuzzCheck(first.answerTexts->size() == first.answerTextsValue->size() &&
                  first.answerTexts->size() == first.answerPrices->size(),
              "answers, values and prices out of step");
    for (const CDR::Element& e : root.payload.plan.elements) {
        CDR::Element copy = e;
        parser.SortAndCleanTextsArray(copy.texts);
        FuzzCheck(!copy.texts.a0.has_value(), "a0 kept after compaction");
        (void)GameV3SceneParser::ReadBuildTextFromElement(copy);
    }
}

template <class Root>
void FuzzModel(std::string_view text) {
    Root root;
    (void)JsonRead::ParseDocument(text, root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzStep(text);
    FuzzModel<Quillora::GamePlay::ChapterSMSResponse::RootObject>(text);
    FuzzModel<Quillora::GamePlay::GetChapterAssetsResponse::RootObject>(text);
    FuzzModel<Quillora::GamePlay::AddPARewardedVideoResponse::RootObject>(text);
    // Texts reach the emoji rule as any bytes, valid UTF-8 or not.
    (void)GameV3SceneParser::RemoveDamnedEmojis(text);
    return 0;
}
