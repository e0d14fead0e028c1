/*
 * Turns the response for one step of a chapter into the flat state that the gameplay screen shows.
 * Parse resets that state, then runs one pass per topic in a fixed order. The character pass also
 * cleans each element's texts and packs them from a1 onwards; the scene-element pass counts on
 * that packing to tell a list of answers from a single spoken line. Bubble and answer texts go
 * through an emoji filter that works on UTF-16 units, hence the conversions at the top.
 */
#include "story/GameV3SceneParser.h"

#include <algorithm>
#include <utility>

#include "app/Utils.h"

namespace Quillora::GamePlay {

namespace {

using namespace ChapterDataResponse;

// UTF-8 <-> UTF-16 for the emoji rule. Bad UTF-8 and unpaired surrogates become U+FFFD.
std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        // One byte is the default step, so a bad sequence costs one U+FFFD and decoding resumes at
        // the very next byte.
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else {
            // The lead byte gives the number of continuation bytes: 0xC3 gives 1, 0xE2 gives 2,
            // 0xF0 gives 3. A stray continuation byte gives -1 and is treated as bad.
            int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
            // The last continuation byte must lie inside the text, or a sequence cut off at the
            // end would be read past it.
            if (extra > 0 && i + static_cast<size_t>(extra) < s.size()) {
                char32_t v = c & (0x3F >> extra);
                bool ok = true;
                for (int k = 1; k <= extra; ++k) {
                    unsigned char cc = static_cast<unsigned char>(s[i + k]);
                    if ((cc & 0xC0) != 0x80) { ok = false; break; }
                    v = (v << 6) | (cc & 0x3F);
                }
                // Smallest code point allowed for each sequence length, indexed by length in
                // bytes. It rejects overlong forms: 0xC0 0x80 decodes to 0, below the 0x80 a
                // two-byte sequence must reach.
                static constexpr char32_t MIN[] = {0, 0, 0x80, 0x800, 0x10000};
                if (ok && v >= MIN[extra + 1] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                    cp = v;
                    len = static_cast<size_t>(extra) + 1;
                }
            }
        }
        i += len;
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D
            // give 0xD83D and lower ten bits 0x200 give 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t u = s[i];
        // A high half counts only with a low half right after it; the pair is joined and the extra
        // step skips the low half.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

bool Contains(const std::vector<std::string>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

void GameV3SceneParser::Parse(const RootObject& response, GamePlayScreenState& state) {
    // Every field starts from its default, so nothing of the previous step survives; the passes
    // below write only what they find.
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
    // The flags add up over all weather functions and their parameters, so rain and snow can both
    // be set. Unknown words are ignored.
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
        // With no next chapter the id is -1, and the next slug and title keep their defaults.
        state.endOfChapter_Next = -1;
    }
}

void GameV3SceneParser::ParseBackground(const Payload& payload, GamePlayScreenState& state) {
    state.sceneBackgroundUrl = payload.place.token;
}

void GameV3SceneParser::ParseCharacters(Plan& plan, GamePlayScreenState& state) {
    for (Element& e : plan.elements) {
        // Must come before the token check: an element without a picture may still carry the texts
        // of a bubble or the answers.
        SortAndCleanTextsArray(e.texts);
        if (!e.media.token) continue;
        // A token with an image gives an animated character when an animation is named, else a
        // static one showing the token. A token without an image still adds the character, but
        // with no picture key.
        if (!e.media.image.empty()) {
            if (e.animation.name)
                state.characters->push_back(GamePlayScreenState::Character::NewAnimated(e.name, e.npc_id, *e.animation.name));
            else
                state.characters->push_back(GamePlayScreenState::Character::NewStatic(e.name, e.npc_id, *e.media.token));
        } else {
            state.characters->push_back(GamePlayScreenState::Character::NewStatic(e.name, e.npc_id, std::nullopt));
        }
    }
}

// Packs the texts that exist into a1 onwards, in order and without gaps. With only a1 = "A" and a3
// = "B" filled, "B" moves to a2, so a text in a2 means there are at least two.
void GameV3SceneParser::SortAndCleanTextsArray(Texts& texts) {
    for (int n = 0; n < TEXT_SLOTS; ++n) ti[n] = *texts.Slot(n);

    // Stable compaction: an item is empty when it or its text is absent ("" is a text).
    int filled = 0;
    for (int i = 0; i < TEXT_SLOTS; ++i) {
        if (ti[i] && ti[i]->text) {
            // An item already in place is skipped, since moving it onto itself could lose its
            // text.
            if (filled != i) ti[filled] = std::move(ti[i]);
            ++filled;
        }
    }
    // A moved-from item still counts as present, so the slots past the last kept one are emptied
    // explicitly.
    for (int i = filled; i < TEXT_SLOTS; ++i) ti[i].reset();

    // Tags go after the packing, so a text left empty by their removal keeps its slot.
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
    // The pieces are joined in slot order with nothing between them; spaces must come from the
    // texts themselves.
    for (int n = 0; n < TEXT_SLOTS; ++n)
        if (element.texts.HasText(n)) built += *(*element.texts.Slot(n))->text;
    return RemoveDamnedEmojis(built);
}

void GameV3SceneParser::ParseExtraEvents(const Plan& plan, GamePlayScreenState& state) {
    // When two events share a name, the later one replaces the file or pattern of the earlier.
    for (const PlanEvent& ev : plan.events) {
        if (!ev.name) continue;
        if (*ev.name == "image") {
            state.events_hasImage = true;
            state.events_imageUrl = ev.file;
        } else if (*ev.name == "vibrate") {
            state.events_hasVibrate = true;
            // A 0 ms pause first, then each vibration followed by a 25 ms pause.
            std::string pattern = "0";
            // Parameters 100 and 200 give "0,100,25,200,25"; no parameters leave just "0".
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
    // The list is shared with the plan, not copied, so changing it through the state would change
    // the kept document too. A missing list becomes an empty one because the "thoughts" check
    // dereferences it.
    state.filters = plan.filters ? plan.filters : std::make_shared<std::vector<std::string>>();
}

void GameV3SceneParser::ParseSceneElements(const Plan& plan, GamePlayScreenState& state) {
    // Only elements marked as speaker write to the state. If several do, their panel flags add up
    // while the last one's text stands.
    for (const Element& e : plan.elements) {
        if (!e.speaker) continue;
        if (e.type == "me") {
            const InputLabel* input = nullptr;
            // The first of five inputs with a non-empty label wins, and an input takes precedence
            // over any texts.
            for (int n = 1; n <= 5 && !input; ++n) {
                const auto* slot = e.inputs.Slot(n);
                if (slot->has_value() && !(*slot)->label.empty()) input = &**slot;
            }
            if (input) {
                state.sceneHasInputPanel = true;
                state.sceneInputPanelPlaceholderText = input->placeholder;
            } else if (e.texts.HasText(2)) {
                state.sceneHasAnswers = true;
                // Cleared so that a later element replaces the answers of an earlier one instead
                // of adding to them.
                state.answerTexts->clear();
                state.answerTextsValue->clear();
                for (int n = 1; n <= 10; ++n) {
                    if (!e.texts.HasText(n)) continue;
                    const TextItem& item = **e.texts.Slot(n);
                    state.answerTexts->push_back(RemoveDamnedEmojis(*item.text));
                    // Text and value are pushed together, so the same index in both lists means
                    // the same answer.
                    state.answerTextsValue->push_back(item.value);
                }
            } else if (e.texts.HasText(1)) {
                state.text = RemoveDamnedEmojis(*e.texts.a1->text);
                state.npcHeaderText = !e.name_alias.empty() ? e.name_alias : e.name;
                if (Contains(*state.filters, "thoughts"))
                    state.sceneHasMeThoughts = true;
                else
                    state.sceneHasMe = true;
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

// Removes each surrogate pair, that is, every character above U+FFFF; those that fit one unit,
// such as U+2764, stay. It relies on whole pairs, which ToUtf16 produces. The last unit needs no
// look of its own, as a pair at the end is caught at its first half: "Ok" plus U+1F600 is four
// units, and the pair goes at index 2.
std::u16string GameV3SceneParser::RemoveDamnedEmojis(std::u16string s) {
    // Signed arithmetic: "index < length - 1" must hold nothing for an empty text.
    std::ptrdiff_t i = 0;
    while (i < static_cast<std::ptrdiff_t>(s.size()) - 1) {
        char16_t u = s[static_cast<size_t>(i)];
        // The index stays put after an erase, so that a second emoji directly behind the first is
        // seen too.
        if (u >= 0xD800 && u <= 0xDFFF)
            s.erase(static_cast<size_t>(i), 2);
        else
            ++i;
    }
    return s;
}

std::string GameV3SceneParser::RemoveDamnedEmojis(std::string_view utf8) {
    return ToUtf8(RemoveDamnedEmojis(ToUtf16(utf8)));
}

}  // namespace Quillora::GamePlay
