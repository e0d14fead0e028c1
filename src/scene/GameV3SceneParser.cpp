#include "scene/GameV3SceneParser.h"

#include <algorithm>
#include <utility>

#include "app/Utils.h"
#include "platform/gfx/TextUnits.h"

namespace Quillora::GamePlay {

namespace {

using namespace ChapterDataResponse;

// UTF-8 <-> UTF-16 for the emoji rule. Bad UTF-8 and unpaired surrogates become U+FFFD.
bool Contains(const std::vector<std::string>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

void GameV3SceneParser::Parse(const RootObject& response, GamePlayScreenState& state) {
    state = GamePlayScreenState();
    const Payload& payload = response.payload;
    // The texts are normalised on a copy so that the kept document parses the same twice.
    Plan plan = payload.plan;

    // The order is fixed: characters normalise the texts that the scene elements read, and
    // the filters must be in place before the "thoughts" check.
    ParseWeather(payload, state);
    ParseEndOfChapter(payload, state);
    ParseBackground(payload, state);
    ParseCharacters(plan, state);
    ParseExtraEvents(plan, state);
    ParseModes(plan, state);
    ParseFilters(plan, state);
    ParseSceneElements(plan, state);
    state.backgroundParallaxType = 0;
}

void GameV3SceneParser::ParseWeather(const Payload& payload, GamePlayScreenState& state) {
    for (const Function& f : payload.plan.functions) {
        if (f.method != "weather") continue;
        for (const std::string& p : f.parameters) {
            if (p == "rain") state.weather.isWeatherRain = true;
            else if (p == "snow") state.weather.isWeatherSnow = true;
            else if (p == "fire") state.weather.isWeatherFire = true;
        }
    }
}

void GameV3SceneParser::ParseEndOfChapter(const Payload& payload, GamePlayScreenState& state) {
    const Chapter& chapter = payload.events.chapter;
    if (chapter.state != "completed") return;
    state.endOfChapter_Completed = true;
    state.endOfChapter_Timestamp = chapter.timestamp;
    state.endOfChapter_currentTitle = payload.chapter.title;
    state.endOfChapter_currentSlug = payload.chapter.slug;
    if (chapter.next) {
        state.endOfChapter_Next = chapter.next->id;
        state.endOfChapter_NextSlug = chapter.next->slug;
        state.endOfChapter_NextTitle = chapter.next->title;
    } else {
        state.endOfChapter_Next = -1;
    }
}

void GameV3SceneParser::ParseBackground(const Payload& payload, GamePlayScreenState& state) {
    state.sceneBackgroundUrl = payload.place.token;
}

void GameV3SceneParser::ParseCharacters(Plan& plan, GamePlayScreenState& state) {
    for (Element& e : plan.elements) {
        SortAndCleanTextsArray(e.texts);
        if (!e.media.token) continue;
        if (!e.media.image.empty()) {
            if (e.animation.name)
                state.characters->push_back(
                    GamePlayScreenState::Character::NewAnimated(e.name, e.npc_id, *e.animation.name));
            else
                state.characters->push_back(
                    GamePlayScreenState::Character::NewStatic(e.name, e.npc_id, *e.media.token));
        } else {
            state.characters->push_back(GamePlayScreenState::Character::NewStatic(e.name, e.npc_id, std::nullopt));
        }
    }
}

void GameV3SceneParser::SortAndCleanTextsArray(Texts& texts) {
    for (int n = 0; n < TEXT_SLOTS; ++n) ti[n] = *texts.Slot(n);

    // Stable compaction: an item is empty when it or its text is absent ("" is a text).
    int filled = 0;
    for (int i = 0; i < TEXT_SLOTS; ++i) {
        if (ti[i] && ti[i]->text) {
            if (filled != i) ti[filled] = std::move(ti[i]);
            ++filled;
        }
    }
    for (int i = filled; i < TEXT_SLOTS; ++i) ti[i].reset();

    for (int i = 0; i < TEXT_SLOTS - 1; ++i)
        if (ti[i] && ti[i]->text) ti[i]->text = Helpers::Utils::RemoveHTMLTagsFromText(std::move(*ti[i]->text));

    // a1 ... a10 receive the ten first items; an eleventh (every key filled) has no key left.
    for (int i = 0; i < TEXT_SLOTS - 1; ++i) *texts.Slot(i + 1) = std::move(ti[i]);
    // a0's item now stands in a1; keeping it in a0 too would print it twice in built texts.
    texts.a0.reset();
    for (auto& slot : ti) slot.reset();
}

std::string GameV3SceneParser::ReadBuildTextFromElement(const Element& element) {
    std::string built;
    for (int n = 0; n < TEXT_SLOTS; ++n)
        if (element.texts.HasText(n)) built += *(*element.texts.Slot(n))->text;
    return RemoveDamnedEmojis(built);
}

void GameV3SceneParser::ParseExtraEvents(const Plan& plan, GamePlayScreenState& state) {
    for (const PlanEvent& ev : plan.events) {
        if (!ev.name) continue;
        if (*ev.name == "image") {
            state.events_hasImage = true;
            state.events_imageUrl = ev.file;
        } else if (*ev.name == "vibrate") {
            state.events_hasVibrate = true;
            // A 0 ms pause first, then each vibration followed by a 25 ms pause.
            std::string pattern = "0";
            for (const std::string& p : ev.parameters) pattern += "," + p + ",25";
            state.events_vibrationPlan = pattern;
        } else if (*ev.name == "sound") {
            state.events_hasSound = true;
            state.events_soundUrl = ev.file;
        }
    }
}

void GameV3SceneParser::ParseModes(const Plan& plan, GamePlayScreenState& state) {
    if (Contains(plan.modes, "sms")) state.isSMSMode = true;
    if (Contains(plan.modes, "call")) state.isCallMode = true;
    state.npc_id = plan.npc_id;
}

void GameV3SceneParser::ParseFilters(const Plan& plan, GamePlayScreenState& state) {
    state.filters = plan.filters ? plan.filters : std::make_shared<std::vector<std::string>>();
}

void GameV3SceneParser::ParseSceneElements(const Plan& plan, GamePlayScreenState& state) {
    for (const Element& e : plan.elements) {
        if (!e.speaker) continue;
        if (e.type == "me") {
            const InputLabel* input = nullptr;
            for (int n = 1; n <= 5 && !input; ++n) {
                const auto* slot = e.inputs.Slot(n);
                if (slot->has_value() && !(*slot)->label.empty()) input = &**slot;
            }
            if (input) {
                state.sceneHasInputPanel = true;
                state.sceneInputPanelPlaceholderText = input->placeholder;
            } else if (e.texts.HasText(2)) {
                state.sceneHasAnswers = true;
                state.answerTexts->clear();
                state.answerTextsValue->clear();
                state.answerPrices->clear();
                for (int n = 1; n <= 10; ++n) {
                    if (!e.texts.HasText(n)) continue;
                    const TextItem& item = **e.texts.Slot(n);
                    state.answerTexts->push_back(RemoveDamnedEmojis(*item.text));
                    state.answerTextsValue->push_back(item.value);
                    state.answerPrices->push_back(item.price);
                }
            } else if (e.texts.HasText(1)) {
                state.text = RemoveDamnedEmojis(*e.texts.a1->text);
                state.npcHeaderText = !e.name_alias.empty() ? e.name_alias : e.name;
                if (Contains(*state.filters, "thoughts")) state.sceneHasMeThoughts = true;
                else state.sceneHasMe = true;
            }
            // A speaking avatar with neither input nor text has nothing to say: it writes
            // nothing, rather than opening an empty bubble.
        } else if (e.type == "narrative") {
            state.sceneHasNarrative = true;
            state.text = ReadBuildTextFromElement(e);
        } else if (e.type == "npc") {
            state.sceneHasNPC = true;
            state.npcHeaderText = !e.name_alias.empty() ? e.name_alias : e.name;
            state.text = ReadBuildTextFromElement(e);
            state.gender = e.gender;
            state.npcName = e.name;
            state.npcZoom = e.zoom;
            state.npcFace = e.face;
        }
    }
}

std::u16string GameV3SceneParser::RemoveDamnedEmojis(std::u16string s) {
    // Signed arithmetic: "index < length - 1" must hold nothing for an empty text.
    std::ptrdiff_t i = 0;
    while (i < static_cast<std::ptrdiff_t>(s.size()) - 1) {
        char16_t u = s[static_cast<size_t>(i)];
        if (u >= 0xD800 && u <= 0xDFFF) {
            s.erase(static_cast<size_t>(i), 2);
            // What held the emoji together goes with it: a variation selector, a joiner.
            while (static_cast<size_t>(i) < s.size() &&
                   (s[static_cast<size_t>(i)] == 0xFE0F || s[static_cast<size_t>(i)] == 0x200D))
                s.erase(static_cast<size_t>(i), 1);
            // "wave 🌊 goodbye" must not read "wave  goodbye".
            const size_t at = static_cast<size_t>(i);
            if (at > 0 && at < s.size() && s[at - 1] == u' ' && s[at] == u' ') s.erase(at, 1);
        } else {
            ++i;
        }
    }
    return s;
}

std::string GameV3SceneParser::RemoveDamnedEmojis(std::string_view utf8) {
    return Platform::Utf16ToUtf8(RemoveDamnedEmojis(Platform::Utf8ToUtf16(utf8)));
}

}  // namespace Quillora::GamePlay
