#include "story/StoryLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "story/ChapterCompiler.h"
#include "story/DeclarationCompiler.h"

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

void CheckTranslations(const Chapter& c, std::vector<std::string>& warnings)
{
    auto check = [&](const LocalText& t, int line) {
        if (!t.Empty() && !t.Has("fr-FR"))
            warnings.push_back(c.file + ":" + std::to_string(line) + ": no French text (English is shown)");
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
} // namespace

int StoryLoader::MaxCost(const Chapter& chapter, int& loopLine)
{
    const size_t n = chapter.steps.size();
    std::vector<int> memo(n, -2); // -2 unknown, -3 on the current path
    std::function<int(int)> visit = [&](int i) -> int {
        if (i < 0 || static_cast<size_t>(i) >= n)
            return 0;
        auto& m = memo[static_cast<size_t>(i)];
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
                          const std::vector<std::pair<std::string, std::string>>& chapterFiles,
                          const content::AssetLibrary* assets, const content::GameRules& rules, Story& story,
                          std::vector<ScriptError>& errors, std::vector<std::string>& warnings)
{
    DeclarationCompiler declarationsCompiler([assets](const std::string& p) { return !assets || assets->Has(p); });
    declarationsCompiler.Compile(declarationsFile, declarations, story, errors);
    if (!errors.empty())
        return false;

    std::set<std::string> inputs;
    std::vector<std::pair<std::string, std::vector<ChapterCompiler::VariableUse>>> uses;
    ChapterCompiler compiler(story);
    for (const auto& [file, source] : chapterFiles) {
        Chapter chapter;
        std::vector<ChapterCompiler::VariableUse> chapterUses;
        std::vector<std::string> chapterInputs;
        if (!compiler.Compile(file, source, chapter, chapterUses, chapterInputs, errors))
            continue;
        for (const auto& s : chapter.steps)
            if (s.kind == StepKind::Input)
                story.variableDefaults[s.inputVariable] = s.placeholder.Get("en-US");
        inputs.insert(chapterInputs.begin(), chapterInputs.end());
        uses.emplace_back(file, std::move(chapterUses));
        for (const auto& other : story.chapters)
            if (other.id == chapter.id)
                errors.push_back({file, 1, "chapter " + std::to_string(chapter.id) + " is also defined in " + other.file});
        CheckTranslations(chapter, warnings);
        story.chapters.push_back(std::move(chapter));
    }
    for (const auto& [file, list] : uses)
        for (const auto& use : list)
            if (!inputs.count(use.name))
                errors.push_back({file, use.line, "variable '{" + use.name + "}' is never asked for by an input"});

    std::sort(story.chapters.begin(), story.chapters.end(), [](const Chapter& a, const Chapter& b) {
        return a.season != b.season ? a.season < b.season : a.id < b.id;
    });
    if (story.chapters.empty())
        errors.push_back({declarationsFile, 0, "the story has no chapter"});
    for (const auto& c : story.chapters) {
        if (c.next > 0 && !story.FindChapter(c.next))
            errors.push_back({c.file, 1, "next chapter " + std::to_string(c.next) + " does not exist"});
        int loopLine = 0;
        int cost = MaxCost(c, loopLine);
        if (cost < 0)
            errors.push_back({c.file, loopLine, "the steps loop back here; a chapter must always move towards its end"});
    }
    if (!story.chapters.empty()) {
        const Chapter& first = story.chapters.front();
        int loopLine = 0;
        int cost = MaxCost(first, loopLine) + first.price;
        int energy = rules.startEnergyDaily + rules.startEnergyPremium;
        if (cost > energy)
            errors.push_back({first.file, 1, "the first chapter can cost " + std::to_string(cost) +
                                                 " energy but a new player only has " + std::to_string(energy)});
    }
    return errors.empty();
}

bool StoryLoader::Load(const std::string& contentDir, const content::AssetLibrary& assets,
                       const content::GameRules& rules, Story& story, std::vector<ScriptError>& errors,
                       std::vector<std::string>& warnings)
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
    for (const auto& entry : fs::directory_iterator(storyDir / "chapters", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".qs")
            paths.push_back(entry.path());
    if (ec) {
        errors.push_back({(storyDir / "chapters").string(), 0, "cannot list chapters: " + ec.message()});
        return false;
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths) {
        std::string source;
        if (!ReadFile(p, source)) {
            errors.push_back({p.string(), 0, "cannot read"});
            continue;
        }
        chapters.emplace_back(fs::relative(p, contentDir).generic_string(), std::move(source));
    }
    return Compile("story/story.qs", declarations, chapters, &assets, rules, story, errors, warnings) && errors.empty();
}

} // namespace quillora::server::story
