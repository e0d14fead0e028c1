/*
 * Turns script sources into one Story and judges it as a whole. Load gathers the files and hands
 * their text to Compile, which takes the declarations, then the chapters one by one, and then the
 * checks that span chapters: variables, links, loops and starting energy. Compile collects
 * problems in one list instead of stopping at the first, and splits them into errors and warnings
 * at the end. Declarations go first because the chapters are compiled against the story they fill.
 */
#include "story/StoryLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "story/ChapterCompiler.h"
#include "story/DeclarationCompiler.h"
#include "story/Suggestions.h"

namespace quillora::server::story {

namespace fs = std::filesystem;

namespace {
bool ReadFile(const fs::path& p, std::string& out)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Only languages the story declares are checked: a story written in one
// language gets no warnings about translations it never meant to have.
void CheckTranslations(const Story& story, const Chapter& c, std::vector<ScriptError>& out)
{
    for (const auto& language : story.languages) {
        if (language == util::LocalText::FALLBACK_LANGUAGE)
            continue;
        auto check = [&](const LocalText& t, int line) {
            // An empty text needs no translation, so a step without a label or placeholder stays
            // quiet. The message uses the first two letters of the language: "de-DE" is reported
            // as "no de:".
            if (!t.Empty() && !t.Has(language))
                out.push_back({c.file, line, "no " + language.substr(0, 2) + ": translation (English is shown)", true});
        };
        check(c.title, 1);
        for (const auto& s : c.steps) {
            check(s.text, s.line);
            check(s.inputLabel, s.line);
            check(s.placeholder, s.line);
            for (const auto& o : s.options)
                check(o.text, o.line);
        }
    }
}

void SortByPlace(std::vector<ScriptError>& list)
{
    std::stable_sort(list.begin(), list.end(),
        [](const ScriptError& a, const ScriptError& b) { return a.file != b.file ? a.file < b.file : a.line < b.line; });
}

using Uses = std::vector<std::pair<std::string, ChapterCompiler::VariableUse>>; // file, use

// Variables are shared by the whole story: one chapter sets what a later one tests.
void CheckVariables(
    const Uses& texts, const Uses& conditions, const Uses& sets, const Uses& inputs, Story& story, std::vector<ScriptError>& errors)
{
    // try_emplace keeps the first place found for each name, and that is the place the messages
    // point to.
    std::map<std::string, std::pair<std::string, int>> typed, numbers; // name -> first place
    for (const auto& [file, u] : inputs)
        typed.try_emplace(u.name, file, u.line);
    for (const auto& [file, u] : sets)
        numbers.try_emplace(u.name, file, u.line);
    std::vector<std::string> known;
    for (const auto& [n, at] : typed)
        known.push_back(n);
    for (const auto& [n, at] : numbers)
        if (!typed.count(n))
            known.push_back(n);
    auto where = [](const std::pair<std::string, int>& at) { return at.first + ":" + std::to_string(at.second); };
    // Typed text and numbers share one set of names, so a `set` on a typed name would replace the
    // player's answer.
    for (const auto& [file, u] : sets)
        if (auto it = typed.find(u.name); it != typed.end())
            errors.push_back({file, u.line,
                "'" + u.name + "' is typed by the player (input at " + where(it->second) + "); give the number another name"});
    auto unknown = [&](const std::string& name) {
        return "variable '" + name + "' is never asked for (no 'input " + name + "') nor set (no 'set " + name + "') in the story" +
            Suggestions::DidYouMean(name, known);
    };
    for (const auto& [file, u] : texts)
        if (!typed.count(u.name) && !numbers.count(u.name))
            errors.push_back({file, u.line, unknown(u.name)});
    for (const auto& [file, u] : conditions) {
        if (auto it = typed.find(u.name); it != typed.end())
            errors.push_back({file, u.line,
                "'" + u.name + "' holds the text the player typed (input at " + where(it->second) +
                    "); conditions test numbers and flags made with 'set'"});
        else if (!numbers.count(u.name))
            errors.push_back({file, u.line, unknown(u.name)});
    }
    std::set<std::string> read;
    for (const auto& [file, u] : texts)
        read.insert(u.name);
    for (const auto& [file, u] : conditions)
        read.insert(u.name);
    // Names that are also typed are passed over: they were reported above, and their default is
    // the input's placeholder rather than "0".
    for (const auto& [name, at] : numbers) {
        if (!read.count(name) && !typed.count(name))
            errors.push_back({at.first, at.second, "variable '" + name + "' is set but never used in a condition or a text", true});
        if (!typed.count(name))
            story.variableDefaults.try_emplace(name, "0");
    }
}
} // namespace

// Walks depth first from step 0; a step costs its own price plus its dearest continuation.
// Conditions are ignored, so ways closed to a given player count too. Say step 0 costs 1 and leads
// to a choice: pay 3 for a last step costing 2, or pay 4 for a free one. The options come to 5 and
// 4, so the chapter costs 1 + 5 = 6. `loopLine` is written only when a loop is found.
int StoryLoader::MaxCost(const Chapter& chapter, int& loopLine)
{
    const size_t n = chapter.steps.size();
    // Without the memo, each choice that splits and rejoins would multiply the work. The vector is
    // never resized, so the reference `m` below stays valid across the recursive calls.
    std::vector<int> memo(n, -2); // -2 unknown, -3 on the current path
    std::function<int(int)> visit = [&](int i) -> int {
        // An index outside the chapter, such as the -1 of an unset link, ends the way at no cost.
        // A chapter without steps therefore costs 0.
        if (i < 0 || static_cast<size_t>(i) >= n)
            return 0;
        auto& m = memo[static_cast<size_t>(i)];
        // Meeting a step that is still on the current path means the steps lead back to it. The -1
        // passes up through the callers, so the search ends at the first loop found.
        if (m == -3) {
            loopLine = chapter.steps[static_cast<size_t>(i)].line;
            return -1;
        }
        if (m >= 0)
            return m;
        m = -3;
        const Step& s = chapter.steps[static_cast<size_t>(i)];
        int best = 0;
        if (s.kind == StepKind::Choice) {
            for (const auto& o : s.options) {
                int sub = visit(o.target);
                if (sub < 0)
                    return -1;
                best = std::max(best, o.price + sub);
            }
        } else if (s.kind == StepKind::Branch) {
            // Both sides are followed, since the player's variables are not known here.
            for (int target : {s.branch, s.next}) {
                int sub = visit(target);
                if (sub < 0)
                    return -1;
                best = std::max(best, sub);
            }
        } else if (s.kind != StepKind::End) {
            best = visit(s.next);
            if (best < 0)
                return -1;
        }
        m = best + s.cost;
        return m;
    };
    return visit(0);
}

bool StoryLoader::Compile(const std::string& declarationsFile, const std::string& declarations,
    const std::vector<std::pair<std::string, std::string>>& chapterFiles, const content::AssetLibrary* assets,
    const content::GameRules& rules, Story& story, std::vector<ScriptError>& errors, std::vector<ScriptError>& warnings)
{
    // Everything is reported at once. A broken declaration still declares
    // its name, and a broken chapter still counts for the story-wide checks,
    // so that one mistake is reported once rather than echoed elsewhere.
    std::vector<ScriptError> found;
    // Without an asset library each path is accepted, so sources can be compiled with no files
    // behind them.
    DeclarationCompiler declarationsCompiler([assets](const std::string& p) { return !assets || assets->Has(p); });
    declarationsCompiler.Compile(declarationsFile, declarations, story, found);

    Uses texts, conditions, sets, inputs;
    ChapterCompiler compiler(story);
    bool chaptersOk = true;
    for (const auto& [file, source] : chapterFiles) {
        Chapter chapter;
        ChapterCompiler::Facts facts;
        bool ok = compiler.Compile(file, source, chapter, facts, found);
        chaptersOk = chaptersOk && ok;
        for (const auto& u : facts.textUses)
            texts.push_back({file, u});
        for (const auto& u : facts.conditionUses)
            conditions.push_back({file, u});
        for (const auto& u : facts.sets)
            sets.push_back({file, u});
        for (const auto& u : facts.inputs)
            inputs.push_back({file, u});
        // The English placeholder doubles as the variable's default. When two inputs ask for the
        // same variable, the one compiled later wins.
        for (const auto& s : chapter.steps)
            if (s.kind == StepKind::Input)
                story.variableDefaults[s.inputVariable] = s.placeholder.Get("en-US");
        for (const auto& other : story.chapters)
            if (other.id == chapter.id && chapter.id > 0)
                found.push_back({file, 1, "chapter " + std::to_string(chapter.id) + " is also defined in " + other.file});
        // Has to run before the chapter is moved into the story.
        CheckTranslations(story, chapter, found);
        if (ok)
            story.chapters.push_back(std::move(chapter));
    }
    // Waits until the chapters are through, since a variable may be set in one file and tested in
    // another.
    CheckVariables(texts, conditions, sets, inputs, story, found);

    // NextChapter and PreviousChapter find neighbours by position, so this sort defines the story
    // order: season 1 chapter 9 comes before season 2 chapter 3.
    std::sort(story.chapters.begin(), story.chapters.end(),
        [](const Chapter& a, const Chapter& b) { return a.season != b.season ? a.season < b.season : a.id < b.id; });
    if (chapterFiles.empty())
        found.push_back({declarationsFile, 0, "the story has no chapter"});
    for (const auto& c : story.chapters) {
        // A chapter named as next may be one that failed to compile: that failure is already reported.
        if (c.next > 0 && !story.FindChapter(c.next) && chaptersOk)
            found.push_back({c.file, 1, "next chapter " + std::to_string(c.next) + " does not exist"});
        int loopLine = 0;
        int cost = MaxCost(c, loopLine);
        if (cost < 0)
            found.push_back({c.file, loopLine, "the steps loop back here; a chapter must always move towards its end"});
    }
    // If a chapter failed, the one in front may not be the story's real first chapter, so the
    // energy check is left out.
    if (!story.chapters.empty() && chaptersOk) {
        const Chapter& first = story.chapters.front();
        int loopLine = 0;
        int cost = MaxCost(first, loopLine) + first.price;
        int energy = rules.startEnergyDaily + rules.startEnergyPremium;
        if (cost > energy)
            found.push_back({first.file, 1,
                "the first chapter can cost " + std::to_string(cost) + " energy but a new player only has " + std::to_string(energy)});
    }
    // Sorting before the split gives both lists their new entries in file and line order. Errors
    // the caller already had in `errors` also make the result false.
    SortByPlace(found);
    for (auto& e : found)
        (e.warning ? warnings : errors).push_back(std::move(e));
    return errors.empty();
}

bool StoryLoader::Load(const std::string& contentDir, const content::AssetLibrary& assets, const content::GameRules& rules, Story& story,
    std::vector<ScriptError>& errors, std::vector<ScriptError>& warnings)
{
    fs::path storyDir = fs::path(contentDir) / "story";
    std::string declarations;
    if (!ReadFile(storyDir / "story.qs", declarations)) {
        errors.push_back({(storyDir / "story.qs").string(), 0, "cannot read the story's declaration file"});
        return false;
    }
    std::vector<std::pair<std::string, std::string>> chapters;
    std::error_code ec;
    std::vector<fs::path> paths;
    // If the folder cannot be opened, the iterator starts at its end and the loop is skipped; the
    // test of `ec` below then reports it.
    for (const auto& entry : fs::directory_iterator(storyDir / "chapters", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".qs")
            paths.push_back(entry.path());
    if (ec) {
        errors.push_back({(storyDir / "chapters").string(), 0, "cannot list chapters: " + ec.message()});
        return false;
    }
    // Directory order is unspecified. Sorting fixes which of two chapters with the same id is
    // reported as the duplicate.
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths) {
        std::string source;
        // An unreadable chapter does not stop the others from being compiled, but its error makes
        // Load return false.
        if (!ReadFile(p, source)) {
            errors.push_back({p.string(), 0, "cannot read"});
            continue;
        }
        chapters.emplace_back(fs::relative(p, contentDir).generic_string(), std::move(source));
    }
    return Compile("story/story.qs", declarations, chapters, &assets, rules, story, errors, warnings) && errors.empty();
}

} // namespace quillora::server::story
