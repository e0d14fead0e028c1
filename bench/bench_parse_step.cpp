// Parse time of a typical step document: the text of an answer read into the models and
// turned into a GamePlayScreenState, as the chapter session does for every answer. The
// document is the size the reference server sends for a step with a speaking character, a
// second character on stage, weather, a filter and a sound.
#include <benchmark/benchmark.h>

#include <string>

#include "net/JsonRead.h"
#include "scene/ChapterDataResponse.h"
#include "scene/GameV3SceneParser.h"

namespace {

const std::string kStep = R"({
  "errors": [], "status": "success", "failback": {"logout": false, "message": ""},
  "session": {"ads": {"banner": false, "interstitials": {"freepa": false, "gameplay": false, "showroom": false},
                      "intertistial": false, "native": false, "rewardVideo": true},
              "avatar": {"chapter_id": 1, "coins": 50, "energy_daily": 6, "energy_premium": 2, "id": 1},
              "dailyRewards": false, "expired": false, "promote": false},
  "payload": {
    "chapter": {"slug": "1", "title": "The Keeper's Letter"},
    "events": {"bank": "", "chapter": {"next": null, "state": "started", "timestamp": ""},
               "promote": {"game": "", "icon": "", "urls": {"android": "", "ios": "", "web": ""}}},
    "place": {"id": 1, "image": "http://127.0.0.1:8080/assets/art/places/harbor.png", "token": "harbor_2a36ddf1bc3f564c"},
    "plan": {
      "elements": [
        {"animation": null, "face": "worried", "gender": "female", "inputs": {},
         "media": {"image": "http://127.0.0.1:8080/assets/art/characters/mara_worried.png",
                   "thumb": "", "token": "mara_worried_09bb4ba41ad5ae1f"},
         "name": "mara", "name_alias": "Mara", "npc_id": 1, "speaker": true,
         "texts": {"a1": {"text": "Nobody knows. He went out to the <span style=\"color:#FF0000\">lighthouse</span> a week ago and never came back.", "value": 0}},
         "thumb": "", "type": "npc", "zoom": false},
        {"animation": null, "face": "neutral", "gender": "male", "inputs": {},
         "media": {"image": "http://127.0.0.1:8080/assets/art/characters/theo_neutral.png",
                   "thumb": "", "token": "theo_neutral_5d1c0e2e7a9b3f11"},
         "name": "theo", "name_alias": "Theo", "npc_id": 2, "speaker": false, "texts": {},
         "thumb": "", "type": "npc", "zoom": false}
      ],
      "events": [{"file": "http://127.0.0.1:8080/assets/sounds/waves.mp3", "name": "sound", "parameters": [], "type": "sound"}],
      "filters": ["flashback"], "first": false,
      "functions": [{"method": "weather", "parameters": ["rain"]}],
      "id": "1-4", "modes": [], "npc_id": 1
    },
    "stars": 0, "timestamp": 1797991790
  }
})";

// Text to state, the whole road of one answer through the client.
void BM_ParseStepDocument(benchmark::State& state) {
    Quillora::GamePlay::GameV3SceneParser parser;
    for (auto _ : state) {
        Quillora::GamePlay::ChapterDataResponse::RootObject response;
        if (!Quillora::Api::JsonRead::ParseDocument(kStep, response)) {
            state.SkipWithError("the step document does not parse");
            return;
        }
        Quillora::GamePlay::GamePlayScreenState screen;
        parser.Parse(response, screen);
        benchmark::DoNotOptimize(screen.text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kStep.size()));
}
BENCHMARK(BM_ParseStepDocument)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The parser's share alone, on a document already read into the models.
void BM_SceneParserOnly(benchmark::State& state) {
    Quillora::GamePlay::ChapterDataResponse::RootObject response;
    Quillora::Api::JsonRead::ParseDocument(kStep, response);
    Quillora::GamePlay::GameV3SceneParser parser;
    for (auto _ : state) {
        Quillora::GamePlay::GamePlayScreenState screen;
        parser.Parse(response, screen);
        benchmark::DoNotOptimize(screen.text.data());
    }
}
BENCHMARK(BM_SceneParserOnly)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
