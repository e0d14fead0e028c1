/*
 * Parses the words of conditions and `set` commands, and runs the results against a player's
 * variables. Variables are stored as text: Number and Apply convert on reading and writing, and an
 * unset name counts as 0. Arrive brings these together: from a target step it follows branches,
 * applies effects and passes over steps whose condition fails, until it reaches one to show.
 */
#include "story/StoryState.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "story/ScriptReader.h"

namespace quillora::server::story {

namespace {
const char* CONDITION_FORM = "write a condition like 'if trust >= 2', 'if met_mara' or 'if not met_mara'";

bool IsOperator(const std::string& s)
{
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

// Splits "trust>=2" into "trust", ">=", "2" so that blanks around operators are optional.
std::vector<std::string> Tokens(const std::vector<std::string>& words)
{
    auto compare = [](char c) { return c == '=' || c == '!' || c == '<' || c == '>'; };
    std::vector<std::string> out;
    for (const auto& w : words) {
        size_t i = 0;
        while (i < w.size()) {
            size_t j = i;
            // `+=` and `-=` are taken only as pairs, so a lone sign stays with its number:
            // "trust+=1" gives "trust", "+=", "1", while "trust>-1" gives "trust", ">", "-1".
            if ((w[i] == '+' || w[i] == '-') && i + 1 < w.size() && w[i + 1] == '=') {
                j = i + 2;
            } else if (compare(w[i])) {
                while (j < w.size() && compare(w[j]))
                    ++j;
            } else {
                while (j < w.size() && !compare(w[j]) && !((w[j] == '+' || w[j] == '-') && j + 1 < w.size() && w[j + 1] == '='))
                    ++j;
            }
            out.push_back(w.substr(i, j - i));
            i = j;
        }
    }
    return out;
}

bool IsVariable(const std::string& s)
{
    return ScriptReader::IsWord(s) && s != "me" && s != "not" && s != "and" && s != "or" &&
        !std::isdigit(static_cast<unsigned char>(s[0])) && s[0] != '-';
}
} // namespace

// Reads left to right, `and` binding tighter than `or`: 'trust >= 2 and met_mara or not late'
// gives the groups {trust >= 2, met_mara} and {not late}. Use `out` only when true is returned; a
// failure can leave it partly filled.
bool StoryState::ParseCondition(const std::vector<std::string>& words, Condition& out, std::string& error)
{
    auto t = Tokens(words);
    out.anyOf.assign(1, {});
    size_t i = 0;
    if (t.empty()) {
        error = CONDITION_FORM;
        return false;
    }
    while (i < t.size()) {
        Comparison c;
        if (t[i] == "not") {
            c.negate = true;
            ++i;
        }
        if (i >= t.size() || !IsVariable(t[i])) {
            error = i < t.size() ? "'" + t[i] + "' is not a variable name; " + CONDITION_FORM : CONDITION_FORM;
            return false;
        }
        c.variable = t[i++];
        if (i < t.size() && IsOperator(t[i])) {
            // Holds looks at `negate` only when there is no operator, so the 'not' of 'not trust
            // >= 2' would be lost if it were accepted.
            if (c.negate) {
                error = "'not' goes before a flag alone ('if not met_mara'); for numbers use '!=' or '<'";
                return false;
            }
            c.op = t[i++];
            if (i >= t.size() || !ScriptReader::ParseInt(t[i], c.value)) {
                error = "compare '" + c.variable + "' with a whole number ('if " + c.variable + " " + c.op + " 2')";
                return false;
            }
            // Catches '=' and runs such as '=>' here; further down they would be reported as a
            // missing 'and' or 'or'.
            ++i;
        } else if (i < t.size() && (t[i] == "=" || t[i].find_first_of("=!<>") != std::string::npos)) {
            error = "'" + t[i] + "' is not a comparison; use ==, !=, <, <=, > or >=";
            return false;
        }
        out.anyOf.back().push_back(c);
        if (i == t.size())
            break;
        if (t[i] == "and") {
            ++i;
        } else if (t[i] == "or") {
            out.anyOf.emplace_back();
            ++i;
        } else {
            error = "expected 'and' or 'or' before '" + t[i] + "'; " + CONDITION_FORM;
            return false;
        }
        if (i == t.size()) {
            error = "the condition ends with '" + t[i - 1] + "'";
            return false;
        }
    }
    return true;
}

bool StoryState::ParseSet(const std::vector<std::string>& words, SetEffect& out, std::string& error)
{
    const char* form = "write 'set met_mara', 'set trust = 2', 'set trust += 1' or 'set trust -= 1'";
    auto t = Tokens(words);
    if (t.empty() || !IsVariable(t[0])) {
        error = t.empty() ? form : "'" + t[0] + "' cannot name a variable; " + form;
        return false;
    }
    out.variable = t[0];
    if (t.size() == 1) {
        out.op = '=';
        out.value = 1;
        return true;
    }
    if (t.size() != 3 || (t[1] != "=" && t[1] != "+=" && t[1] != "-=")) {
        error = form;
        return false;
    }
    out.op = t[1] == "=" ? '=' : t[1][0];
    // `true` and `false` stand for 1 and 0, and make sense only with '=', not as an amount to add
    // or take away.
    if (t[2] == "true" || t[2] == "false") {
        if (out.op != '=') {
            error = form;
            return false;
        }
        out.value = t[2] == "true" ? 1 : 0;
        return true;
    }
    if (!ScriptReader::ParseInt(t[2], out.value)) {
        error = "'" + t[2] + "' is not a whole number; " + form;
        return false;
    }
    return true;
}

std::vector<std::string> StoryState::ConditionVariables(const Condition& c)
{
    std::vector<std::string> out;
    for (const auto& group : c.anyOf)
        for (const auto& cmp : group)
            out.push_back(cmp.variable);
    return out;
}

int StoryState::Number(const Variables& vars, const std::string& name)
{
    auto it = vars.find(name);
    if (it == vars.end())
        return 0;
    int v = 0;
    // from_chars reads the leading number and ignores the rest, so "12abc" gives 12. Text that
    // does not start with a number, or one too large for an int, gives 0.
    auto [p, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return ec == std::errc() ? v : 0;
}

bool StoryState::Holds(const Condition& c, const Variables& vars)
{
    if (c.Empty())
        return true;
    for (const auto& group : c.anyOf) {
        bool all = true;
        for (const auto& cmp : group) {
            int v = Number(vars, cmp.variable);
            // With no operator the test is for a flag: a value of 3 passes 'met_mara', and fails
            // 'not met_mara' because true != true is false.
            bool ok = cmp.op.empty() ? (v != 0) != cmp.negate
                : cmp.op == "=="     ? v == cmp.value
                : cmp.op == "!="     ? v != cmp.value
                : cmp.op == "<"      ? v < cmp.value
                : cmp.op == "<="     ? v <= cmp.value
                : cmp.op == ">"      ? v > cmp.value
                                     : v >= cmp.value;
            all = all && ok;
        }
        if (all)
            return true;
    }
    return false;
}

void StoryState::Apply(const SetEffect& e, Variables& vars)
{
    // The 1LL makes the sum a long long, so adding two ints cannot overflow. The clamp then keeps
    // the stored number within what Number can read back as an int: 999999999 += 5 is stored as
    // 1000000000, whereas a value beyond int would be read as 0.
    long long v = e.op == '=' ? e.value : Number(vars, e.variable) + (e.op == '+' ? 1LL : -1LL) * e.value;
    v = std::clamp<long long>(v, -1000000000LL, 1000000000LL);
    vars[e.variable] = std::to_string(v);
}

// Returns the index of the step to show, or -1 when the way leaves the chapter. Effects apply at
// once, so later tests see them: with trust at 1, a step `set trust += 1` followed by a branch on
// `trust >= 2` takes the jump. `changed` gains the names that were set. A second call from the
// same target would add the 1 again.
int StoryState::Arrive(const Chapter& c, int target, Variables& vars, std::set<std::string>& changed)
{
    // Every pass moves forward through an acyclic chapter, so this many steps is enough.
    for (size_t guard = 0; guard <= c.steps.size(); ++guard) {
        if (target < 0 || static_cast<size_t>(target) >= c.steps.size())
            return -1;
        const Step& s = c.steps[static_cast<size_t>(target)];
        bool holds = StoryState::Holds(s.condition, vars);
        if (s.kind == StepKind::Branch) {
            target = holds ? s.branch : s.next;
        } else if (!holds) {
            target = s.next;
        } else if (s.kind == StepKind::Set) {
            Apply(s.effect, vars);
            changed.insert(s.effect.variable);
            target = s.next;
        } else {
            return target;
        }
    }
    return -1;
}

// Returns positions in `step.options`, not in the shortened list: if the middle one of three
// options is closed, the result is 0 and 2.
std::vector<int> StoryState::OfferedOptions(const Step& step, const Variables& vars)
{
    std::vector<int> out;
    for (size_t i = 0; i < step.options.size(); ++i)
        if (Holds(step.options[i].condition, vars))
            out.push_back(static_cast<int>(i));
    return out;
}

} // namespace quillora::server::story
