/*
 * Shows what the scene parser makes of a step document, as JSON text that can be read or compared.
 * InspectStep reads the text into a document object, lets the parser fill a fresh state from it
 * and hands that state to StateToJson, which copies it field by field. Nothing is staged and no
 * picture is loaded: urls come out as plain strings.
 */
#include "shell/StepDump.h"

#include "net/JsonRead.h"
#include "scene/ChapterDataResponse.h"
#include "scene/GameV3SceneParser.h"

namespace Quillora::GamePlay {

// The characters, both answer lists and the filters are reached through a dereference, so a state
// passed in must have all four set.
nlohmann::json StateToJson(const GamePlayScreenState& s) {
    // An explicit array makes a step without characters give [] where a default-constructed json
    // value would give null.
    nlohmann::json characters = nlohmann::json::array();
    for (const auto& c : *s.characters) {
        // The json library reads a brace list of pairs that start with a string as an object, so
        // this appends one object for the character. Both sides of the mediaUrl choice are wrapped
        // as json because the two branches need a common type.
        characters.push_back({{"isAnimation", c.isAnimation},
                              {"characterName", c.characterName},
                              {"npc_id", c.npc_id},
                              {"mediaUrl", c.mediaUrl ? nlohmann::json(*c.mediaUrl) : nlohmann::json()}});
    }
    nlohmann::json j = nlohmann::json::object();
    j["isCallMode"] = s.isCallMode;
    j["isSMSMode"] = s.isSMSMode;
    j["npc_id"] = s.npc_id;
    j["sceneHasNarrative"] = s.sceneHasNarrative;
    j["sceneHasNPC"] = s.sceneHasNPC;
    j["sceneHasMe"] = s.sceneHasMe;
    j["sceneHasMeThoughts"] = s.sceneHasMeThoughts;
    j["sceneHasAnswers"] = s.sceneHasAnswers;
    j["sceneHasInputPanel"] = s.sceneHasInputPanel;
    j["npcHeaderText"] = s.npcHeaderText;
    j["text"] = s.text;
    j["gender"] = s.gender;
    j["npcName"] = s.npcName;
    j["npcFace"] = s.npcFace;
    j["npcZoom"] = s.npcZoom;
    j["answerTexts"] = *s.answerTexts;
    j["answerTextsValue"] = *s.answerTextsValue;
    j["endOfChapter_Completed"] = s.endOfChapter_Completed;
    j["endOfChapter_Next"] = s.endOfChapter_Next;
    j["endOfChapter_NextSlug"] = s.endOfChapter_NextSlug;
    j["endOfChapter_NextTitle"] = s.endOfChapter_NextTitle;
    j["endOfChapter_Timestamp"] = s.endOfChapter_Timestamp;
    j["endOfChapter_currentTitle"] = s.endOfChapter_currentTitle;
    j["endOfChapter_currentSlug"] = s.endOfChapter_currentSlug;
    j["backgroundParallaxType"] = s.backgroundParallaxType;
    j["weather"] = {{"isWeatherRain", s.weather.isWeatherRain},
                    {"isWeatherSnow", s.weather.isWeatherSnow},
                    {"isWeatherFire", s.weather.isWeatherFire}};
    j["sceneBackgroundUrl"] = s.sceneBackgroundUrl;
    j["characters"] = std::move(characters);
    j["events_hasSound"] = s.events_hasSound;
    j["events_soundUrl"] = s.events_soundUrl;
    j["events_hasImage"] = s.events_hasImage;
    j["events_imageUrl"] = s.events_imageUrl;
    j["events_hasVibrate"] = s.events_hasVibrate;
    j["events_vibrationPlan"] = s.events_vibrationPlan;
    j["filters"] = *s.filters;
    j["sceneInputPanelPlaceholderText"] = s.sceneInputPanelPlaceholderText;
    j["sceneInputPanelLabelText"] = s.sceneInputPanelLabelText;
    return j;
}

nlohmann::json InspectStep(const std::string& documentText) {
    ChapterDataResponse::RootObject root;
    // The same pair rule turns this into an object with the single key "error". The parser does
    // not run on a root that failed to read.
    if (!Api::JsonRead::ParseDocument(documentText, root)) return {{"error", "the step document is not a JSON object"}};
    GameV3SceneParser parser;
    GamePlayScreenState state;
    parser.Parse(root, state);
    return StateToJson(state);
}

}  // namespace Quillora::GamePlay
