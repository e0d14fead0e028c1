/*
 * Turns one step of a chapter into the JSON document sent to the client. Payload starts from the
 * characters on stage, adds the elements that the step's kind calls for, then gathers the phone
 * mode, events, weather and place around them. PayloadText gives the same document as a string and
 * keeps it, without its time stamp, when it can serve other requests. That cache is the only
 * member written here and cacheMutex_ guards it. Characters, places, pictures and sounds are
 * looked up with at(), which throws if the story does not declare them.
 */
#include "story/StepRenderer.h"

#include "story/StoryState.h"
#include "util/JsonText.h"

namespace quillora::server::story {

using nlohmann::json;

namespace {
json TextItem(const std::string& text, int value)
{
    return json {{"text", text}, {"value", value}};
}

json Media(const std::string& url, const std::string& token)
{
    return json {{"image", url}, {"token", token}, {"thumb", ""}};
}
} // namespace

std::string StepRenderer::PlayerName(const RenderContext& ctx) const
{
    if (!ctx.playerName.empty())
        return ctx.playerName;
    // rfind from position 0 tests only the start, so "fr" and "fr-CA" both give "Vous", and an
    // empty language gives "You".
    return ctx.language.rfind("fr", 0) == 0 ? "Vous" : "You";
}

// Replaces each {name} in one pass from left to right. "me" comes first, then the player's
// variables, then the story's defaults; an unknown name leaves nothing behind. Inserted values are
// not scanned again, so braces in a player's name stay plain text. In "Hi {me}!" open is 3 and
// close is 6, the name is the 2 characters between them, and the scan resumes at 7.
std::string StepRenderer::Text(const LocalText& text, const RenderContext& ctx) const
{
    const std::string& raw = text.Get(ctx.language);
    if (raw.find('{') == std::string::npos)
        return raw;
    std::string out;
    out.reserve(raw.size() + 16);
    size_t pos = 0;
    while (pos < raw.size()) {
        size_t open = raw.find('{', pos);
        if (open == std::string::npos) {
            out.append(raw, pos, std::string::npos);
            break;
        }
        size_t close = raw.find('}', open);
        // A brace that is never closed is ordinary text: the rest is copied with the brace
        // included.
        if (close == std::string::npos) {
            out.append(raw, pos, std::string::npos);
            break;
        }
        out.append(raw, pos, open - pos);
        std::string name = raw.substr(open + 1, close - open - 1);
        if (name == "me") {
            out += PlayerName(ctx);
        } else if (ctx.variables && ctx.variables->count(name)) {
            out += ctx.variables->at(name);
        } else if (auto it = story_.variableDefaults.find(name); it != story_.variableDefaults.end()) {
            out += it->second;
        }
        pos = close + 1;
    }
    return out;
}

std::string StepRenderer::AssetUrl(const std::string& path, const RenderContext& ctx) const
{
    return ctx.baseUrl + content::AssetLibrary::URL_PREFIX + path;
}

std::string StepRenderer::AssetToken(const std::string& path) const
{
    const auto* a = assets_.Find(path);
    // A path the library does not know serves as its own token, so the field is never missing.
    return a ? a->token : path;
}

json StepRenderer::CharacterElement(const Character& c, const std::string& face, const RenderContext& ctx) const
{
    auto it = c.faces.find(face);
    // An unknown face shows the default face's picture, while the "face" field below still carries
    // the name asked for. The default face must exist, or at() throws.
    const std::string& file = it != c.faces.end() ? it->second : c.faces.at(c.defaultFace);
    return json {{"name", c.id}, {"face", face}, {"npc_id", c.npcId}, {"texts", json::object()}, {"zoom", false}, {"gender", c.gender},
        {"animation", nullptr}, {"media", Media(AssetUrl(file, ctx), AssetToken(file))}, {"speaker", false}, {"type", "npc"}, {"thumb", ""},
        {"name_alias", c.displayName.Get(ctx.language)}, {"inputs", json::object()}};
}

json StepRenderer::Payload(
    const Chapter& chapter, const Step& step, const RenderContext& ctx, const json& nextChapter, const std::string& completedAt) const
{
    json elements = json::array();
    for (const auto& e : step.stage) {
        const Character& c = story_.characters.at(e.character);
        json el = CharacterElement(c, e.face, ctx);
        // The spoken line is attached to the speaker's own element, so the speaker has to be on
        // the stage for the text to be sent.
        if (step.kind == StepKind::Npc && step.speaker == c.id) {
            el["speaker"] = true;
            el["face"] = step.face;
            el["zoom"] = step.zoom;
            el["texts"]["a1"] = TextItem(Text(step.text, ctx), 0);
        }
        elements.push_back(std::move(el));
    }
    json filters = json::array();
    for (const auto& f : step.filters)
        filters.push_back(f);

    // The base element for the player, also reused for narration and questions, which overwrite
    // its name, alias and type.
    auto me = [&]() {
        return json {{"name", "me"}, {"face", ""}, {"npc_id", 0}, {"texts", json::object()}, {"zoom", false}, {"gender", ""},
            {"animation", nullptr}, {"media", nullptr}, {"speaker", true}, {"type", "me"}, {"thumb", ""}, {"name_alias", PlayerName(ctx)},
            {"inputs", json::object()}};
    };
    switch (step.kind) {
    case StepKind::Narrative: {
        json el = me();
        el["name"] = "narrative";
        el["name_alias"] = "";
        el["type"] = "narrative";
        el["texts"]["a1"] = TextItem(Text(step.text, ctx), 0);
        elements.push_back(std::move(el));
        break;
    }
    case StepKind::Me:
    case StepKind::Thought: {
        json el = me();
        el["texts"]["a1"] = TextItem(Text(step.text, ctx), 0);
        elements.push_back(std::move(el));
        // The filter is added only if the step does not already list it, so it appears once.
        if (step.kind == StepKind::Thought && std::find(step.filters.begin(), step.filters.end(), "thoughts") == step.filters.end())
            filters.push_back("thoughts");
        break;
    }
    case StepKind::Choice: {
        // Only the options whose condition holds, numbered as the player sees them.
        static const Variables none;
        json el = me();
        // These are indexes into step.options. If only options 0 and 2 are offered, option 2 is
        // sent as "a2" with value 2, so a value identifies an option only together with the
        // variables used here.
        auto offered = StoryState::OfferedOptions(step, ctx.variables ? *ctx.variables : none);
        for (size_t i = 0; i < offered.size(); ++i) {
            std::string key = "a";
            key += std::to_string(i + 1);
            const auto& option = step.options[static_cast<size_t>(offered[i])];
            el["texts"][key] = TextItem(Text(option.text, ctx), static_cast<int>(i + 1));
            // The energy the option costs, so that the player sees it before choosing.
            if (option.price > 0)
                el["texts"][key]["price"] = option.price;
        }
        elements.push_back(std::move(el));
        break;
    }
    case StepKind::Input: {
        // The question goes in the step's text: the client shows the text
        // bubble but never fills the field's own label.
        json question = me();
        question["name"] = "narrative";
        question["name_alias"] = "";
        question["type"] = "narrative";
        question["texts"]["a1"] = TextItem(Text(step.inputLabel, ctx), 0);
        elements.push_back(std::move(question));
        json el = me();
        el["inputs"]["a1"] = json {{"label", Text(step.inputLabel, ctx)}, {"placeholder", Text(step.placeholder, ctx)}, {"index", 1}};
        elements.push_back(std::move(el));
        break;
    }
    // An Npc line was already placed on its speaker in the stage loop; the other kinds have no
    // text of their own to show.
    case StepKind::Npc:
    case StepKind::End:
    case StepKind::Set:
    case StepKind::Branch:
        break;
    }

    json modes = json::array();
    int npcId = 0;
    // Outside a phone scene modeCharacter is not looked up and npc_id stays 0.
    if (step.mode != PhoneMode::None) {
        modes.push_back(step.mode == PhoneMode::Sms ? "sms" : "call");
        npcId = story_.characters.at(step.modeCharacter).npcId;
    }
    json events = json::array();
    if (!step.image.empty())
        events.push_back(
            {{"file", AssetUrl(story_.pictures.at(step.image), ctx)}, {"name", "image"}, {"type", "image"}, {"parameters", json::array()}});
    if (!step.sound.empty())
        events.push_back(
            {{"file", AssetUrl(story_.sounds.at(step.sound), ctx)}, {"name", "sound"}, {"type", "sound"}, {"parameters", json::array()}});
    if (!step.vibration.empty()) {
        json params = json::array();
        for (int ms : step.vibration)
            params.push_back(std::to_string(ms));
        events.push_back({{"file", ""}, {"name", "vibrate"}, {"type", "vibrate"}, {"parameters", params}});
    }
    json functions = json::array();
    if (!step.weather.empty())
        functions.push_back({{"method", "weather"}, {"parameters", step.weather}});

    json place = nullptr;
    if (!step.place.empty()) {
        const Place& p = story_.places.at(step.place);
        place = json {{"id", p.placeId}, {"token", AssetToken(p.file)}, {"image", AssetUrl(p.file, ctx)}};
    }
    // Only an End step carries the next chapter and the completion time; the others send null and
    // an empty string.
    bool end = step.kind == StepKind::End;
    json chapterEvent {{"next", end ? nextChapter : json(nullptr)}, {"state", end ? "completed" : "started"},
        {"timestamp", end ? completedAt : std::string()}};
    // The plan's id joins chapter and step: chapter 3, step 12 gives "3-12".
    return json {{"chapter", {{"title", chapter.title.Get(ctx.language)}, {"slug", chapter.slug}}},
        {"plan",
            {{"id", std::to_string(chapter.id) + "-" + std::to_string(step.index)}, {"modes", modes}, {"elements", elements},
                {"filters", filters}, {"events", events}, {"first", step.index == 0}, {"functions", functions}, {"npc_id", npcId}}},
        {"place", place},
        {"events",
            {{"promote", {{"game", ""}, {"icon", ""}, {"urls", {{"android", ""}, {"ios", ""}, {"web", ""}}}}}, {"bank", ""},
                {"chapter", chapterEvent}}},
        {"timestamp", ctx.now}, {"stars", 0}};
}

std::string StepRenderer::PayloadText(
    const Chapter& chapter, const Step& step, const RenderContext& ctx, const json& nextChapter, const std::string& completedAt) const
{
    // Neither kind can be shared: variables differ between players, and an End step depends on
    // nextChapter and completedAt, which are not part of the key.
    if (step.usesVariables || step.kind == StepKind::End)
        return util::Dump(Payload(chapter, step, ctx, nextChapter, completedAt));
    // The key holds what else can change the text: the step, the language, the base address of
    // asset links and the player's name. The separators keep numbers apart, so chapter 1 step 12
    // ("1/12") differs from chapter 11 step 2 ("11/2").
    std::string key = std::to_string(chapter.id);
    key += '/';
    key += std::to_string(step.index);
    key += '\n';
    key += ctx.language;
    key += '\n';
    key += ctx.baseUrl;
    key += '\n';
    key += ctx.playerName;
    const std::string stamp = std::to_string(ctx.now) + "}";
    {
        // Readers share this lock, and it is released before rendering, so a slow render does not
        // hold up other requests.
        std::shared_lock<std::shared_mutex> lock(cacheMutex_);
        if (auto it = cache_.find(key); it != cache_.end())
            return it->second + stamp;
    }
    // The time stamp is the document's last member (members are sorted), so
    // the text up to its value is the same for every request.
    RenderContext at = ctx;
    // A zero stamp gives the text a known ending that can be checked and cut off.
    at.now = 0;
    std::string text = util::Dump(Payload(chapter, step, at, nextChapter, completedAt));
    static const std::string ZERO_END = "\"timestamp\":0}";
    // If the text ends any other way, cutting it would break the JSON, so the document is rendered
    // again with the real time and not cached.
    if (text.size() < ZERO_END.size() || text.compare(text.size() - ZERO_END.size(), ZERO_END.size(), ZERO_END) != 0)
        return util::Dump(Payload(chapter, step, ctx, nextChapter, completedAt));
    // Drops "0}" so that the text ends right after the colon; for a time of 1700 the stamp "1700}"
    // then completes the document.
    text.resize(text.size() - 2);
    {
        std::unique_lock<std::shared_mutex> lock(cacheMutex_);
        // Addresses and names come from requests: the cache starts again rather than grow without end.
        if (cache_.size() >= MAX_CACHED_DOCUMENTS)
            cache_.clear();
        // Two threads may render the same key at once; emplace keeps the first copy, and each
        // thread returns its own text.
        cache_.emplace(key, text);
    }
    return text + stamp;
}

} // namespace quillora::server::story
