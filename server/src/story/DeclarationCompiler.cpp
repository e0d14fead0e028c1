/*
 * Turns the story's declaration script into the tables of a Story, reading it line by line and
 * collecting errors instead of stopping at the first. Text lines set the story title, a season
 * name or a character name, and a one-word language line after them translates whichever text was
 * accepted last. Other lines declare languages, places, faces, pictures and sounds, and they end
 * that run of translations. Order matters for faces, which need their character declared above
 * them. Checks that depend on the whole script, such as a character without a face, run after the
 * last line.
 */
#include "story/DeclarationCompiler.h"

#include <algorithm>

#include "story/ScriptReader.h"
#include "story/Suggestions.h"
#include "util/Languages.h"

namespace quillora::server::story {

namespace {
const char* RESERVED[] = {"me", "think", "narrate", "option", "input", "placeholder", "title", "description", "choice", "end", "goto",
    "place", "enter", "leave", "weather", "filter", "phone", "image", "sound", "vibrate", "zoom", "cost", "chapter", "season", "slug",
    "price", "restart", "length", "next", "story", "character", "face", "picture", "all", "none", "set", "if", "not", "and", "or",
    "languages", "voice", "hide"};

// The match is exact and case-sensitive, so "end" is reserved but "End" is not. Language short
// codes are refused as well, because a line such as "fr:" is read as a translation and a character
// of that name could not be told apart from it.
bool IsReserved(const std::string& w)
{
    for (const char* r : RESERVED)
        if (w == r)
            return true;
    return !util::LanguageFromShortCode(w).empty();
}
} // namespace

bool DeclarationCompiler::IsSafeRelativePath(const std::string& path)
{
    if (path.empty() || path.size() > 200 || path[0] == '/')
        return false;
    // Only ASCII letters, digits and these four signs pass, which rules out spaces, backslashes,
    // colons and accented letters on every platform.
    for (char c : path)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '/'))
            return false;
    size_t start = 0;
    // The bound is <= so that the empty part after a trailing slash is seen: for "a/" the second
    // round starts at 2, equal to the size, takes an empty part and refuses the path. "a//b" fails
    // the same way in the middle, and "a/../b" fails on its second part.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

// Adds to `story` and `errors` without clearing either, and returns nothing, so a caller learns of
// failure by whether `errors` grew. After an error the story may be partly filled.
void DeclarationCompiler::Compile(const std::string& file, const std::string& source, Story& story, std::vector<ScriptError>& errors)
{
    auto fail = [&](int line, std::string message) { errors.push_back({file, line, std::move(message)}); };
    LocalText* lastText = nullptr;

    auto checkFile = [&](int line, const std::string& path) {
        // The form is tested first, so fileExists_ is never asked about a path that was refused.
        if (!IsSafeRelativePath(path)) {
            fail(line, "'" + path + "' is not a plain path inside the content folder");
            return false;
        }
        if (!fileExists_(path)) {
            fail(line, "file '" + path + "' does not exist in the content folder");
            return false;
        }
        return true;
    };
    auto checkId = [&](int line, const std::string& id, const char* what) {
        if (!ScriptReader::IsWord(id) || IsReserved(id)) {
            fail(line, std::string("'") + id + "' cannot name a " + what + " (use letters, digits, '_' or '-', not a keyword)");
            return false;
        }
        return true;
    };

    for (const auto& l : ScriptReader::Read(source)) {
        const auto& w = l.words;
        if (l.isText) {
            // Only a single word can be a language: "fr: Bonjour" is a translation, while "season
            // 1: Spring" has two words and goes on to the declarations below.
            std::string lang = w.size() == 1 ? util::LanguageFromShortCode(w[0]) : std::string();
            if (!lang.empty()) {
                if (!lastText)
                    fail(l.number, "translation '" + w[0] + ":' follows no text");
                else
                    lastText->Set(lang, l.text);
                continue;
            }
            if (w[0] == "story" && w.size() == 1) {
                story.title.Set(util::LocalText::FALLBACK_LANGUAGE, l.text);
                lastText = &story.title;
            } else if (w[0] == "season" && w.size() == 2) {
                Season s;
                if (!ScriptReader::ParseInt(w[1], s.id) || s.id <= 0) {
                    fail(l.number, "season number must be a positive whole number");
                    continue;
                }
                // A repeated number is reported but the season is still stored, so ids in
                // story.seasons are unique only when there were no errors.
                for (const auto& other : story.seasons)
                    if (other.id == s.id)
                        fail(l.number, "season " + w[1] + " is declared twice");
                s.name.Set(util::LocalText::FALLBACK_LANGUAGE, l.text);
                story.seasons.push_back(std::move(s));
                // Growing the vector can move its elements, so the pointer is taken after
                // push_back and must be renewed whenever another season is added.
                lastText = &story.seasons.back().name;
            } else if (w[0] == "character" && w.size() == 4) {
                Character c;
                c.id = w[1];
                if (!checkId(l.number, c.id, "character"))
                    continue;
                // A character with a bad number or gender is still declared,
                // so that its faces and lines are checked rather than all refused.
                if (!ScriptReader::ParseInt(w[2], c.npcId) || c.npcId <= 0)
                    fail(l.number, "character number must be a positive whole number");
                if (w[3] != "male" && w[3] != "female")
                    fail(l.number, "gender must be 'male' or 'female', not '" + w[3] + "'");
                c.gender = w[3];
                // The first declaration wins; a repeat is dropped whole, name included.
                if (story.characters.count(c.id)) {
                    fail(l.number, "character '" + c.id + "' is declared twice");
                    continue;
                }
                // Numbers that are not positive are left out of the clash test, as they have
                // already been reported above.
                for (const auto& [id, other] : story.characters)
                    if (other.npcId == c.npcId && c.npcId > 0)
                        fail(l.number, "character number " + w[2] + " is already used by '" + id + "'");
                c.displayName.Set(util::LocalText::FALLBACK_LANGUAGE, l.text);
                c.line = l.number;
                auto& stored = story.characters[c.id] = std::move(c);
                // Must point at the stored character, since the local `c` is gone at the end of
                // this branch.
                lastText = &stored.displayName;
            } else {
                fail(l.number,
                    "unknown declaration '" + w[0] + ":'" + Suggestions::DidYouMean(w[0], {"story", "season", "character"}) +
                        " (text declarations are 'story:', 'season N:' and 'character NAME N GENDER:')");
            }
            continue;
        }
        lastText = nullptr;
        if (w[0] == "languages" && w.size() >= 2) {
            // The list is rebuilt with the fallback language first, so that language is present
            // even if the line omits it, and a later `languages` line replaces an earlier one.
            // Repeated codes are silently dropped.
            story.languages = {util::LocalText::FALLBACK_LANGUAGE};
            for (size_t i = 1; i < w.size(); ++i) {
                std::string code = util::LanguageFromShortCode(w[i]);
                if (code.empty())
                    fail(l.number, "unknown language '" + w[i] + "' (one of: en, fr, de, it, ja, pl, pt, ru, es)");
                else if (std::find(story.languages.begin(), story.languages.end(), code) == story.languages.end())
                    story.languages.push_back(code);
            }
        } else if (w[0] == "place" && w.size() == 3) {
            // A place, face, picture or sound whose file is missing is still
            // declared: the missing file is the one mistake to report.
            if (!checkId(l.number, w[1], "place"))
                continue;
            checkFile(l.number, w[2]);
            if (story.places.count(w[1])) {
                fail(l.number, "place '" + w[1] + "' is declared twice");
                continue;
            }
            // Places are numbered from their position among the accepted ones: with two already
            // stored, the next gets 3. Refused and repeated places use up no number, but inserting
            // a place higher in the script shifts the numbers after it.
            Place p {w[1], static_cast<int>(story.places.size()) + 1, w[2]};
            story.places[w[1]] = p;
        } else if (w[0] == "face" && w.size() == 4) {
            auto it = story.characters.find(w[1]);
            if (it == story.characters.end()) {
                std::vector<std::string> names;
                for (const auto& [id, c] : story.characters)
                    names.push_back(id);
                fail(l.number,
                    "face of unknown character '" + w[1] + "'" + Suggestions::DidYouMean(w[1], names) +
                        " (declare the character before its faces)");
                continue;
            }
            // Looser than checkId: other keywords may name a face, and only these two are refused.
            if (!ScriptReader::IsWord(w[2]) || w[2] == "voice" || w[2] == "hide") {
                fail(l.number, "'" + w[2] + "' cannot name a face");
                continue;
            }
            checkFile(l.number, w[3]);
            if (it->second.faces.count(w[2]))
                fail(l.number, "face '" + w[2] + "' of '" + w[1] + "' is declared twice");
            it->second.faces[w[2]] = w[3];
            // The first face declared becomes the default, so the order of `face` lines matters:
            // "happy" before "sad" makes "happy" the default.
            if (it->second.defaultFace.empty())
                it->second.defaultFace = w[2];
        } else if ((w[0] == "picture" || w[0] == "sound") && w.size() == 3) {
            // A reference, so the writes below reach the story itself. Pictures and sounds have
            // separate tables and may share a name.
            auto& table = w[0] == "picture" ? story.pictures : story.sounds;
            if (!checkId(l.number, w[1], w[0].c_str()))
                continue;
            checkFile(l.number, w[2]);
            if (table.count(w[1]))
                fail(l.number, w[0] + " '" + w[1] + "' is declared twice");
            table[w[1]] = w[2];
        } else {
            static const std::vector<std::string> forms = {
                "languages en fr", "place NAME FILE", "face CHARACTER NAME FILE", "picture NAME FILE", "sound NAME FILE"};
            std::string form;
            // Reached by a known word with the wrong number of arguments as well as by an unknown
            // word. The added space makes the whole first word match: "place park" gets the hint
            // "place NAME FILE", while "pic" matches no form and gets a suggestion instead.
            for (const auto& f : forms)
                if (f.rfind(w[0] + " ", 0) == 0)
                    form = f;
            if (!form.empty())
                fail(l.number, "write '" + form + "'");
            else
                fail(l.number,
                    "unknown declaration '" + w[0] + "'" + Suggestions::Help(w[0], {"languages", "place", "face", "picture", "sound"}));
        }
    }
    // Waits until all lines are read, because faces may come anywhere below their character; the
    // error points back to the line kept in c.line.
    for (auto& [id, c] : story.characters)
        if (c.faces.empty()) {
            errors.push_back({file, c.line, "character '" + id + "' has no face (add 'face " + id + " NAME FILE')"});
            c.faces["neutral"] = ""; // keeps its lines from being reported too
            c.defaultFace = "neutral";
        }
    if (story.seasons.empty())
        errors.push_back({file, 0, "the story declares no season"});
}

} // namespace quillora::server::story
