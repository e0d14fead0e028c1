#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "story/StoryModel.h"

namespace quillora::server::story {

// A player's variables: typed answers and the numbers and flags that `set`
// changes, all kept as text (numbers in decimal, unset numbers read as 0).
using Variables = std::map<std::string, std::string>;

class StoryState {
public:
    // Parses the words after `if` (up to any `goto`); false with a plain message.
    static bool ParseCondition(const std::vector<std::string>& words, Condition& out, std::string& error);
    // Parses the words after `set`.
    static bool ParseSet(const std::vector<std::string>& words, SetEffect& out, std::string& error);
    static std::vector<std::string> ConditionVariables(const Condition& c);

    static bool Holds(const Condition& c, const Variables& vars);
    static void Apply(const SetEffect& e, Variables& vars);
    static int Number(const Variables& vars, const std::string& name);

    // From `target`, passes over what the player does not see (changes of
    // state, branches, lines whose condition fails) and returns the step to
    // show; -1 when the chapter's links are broken. `vars` takes the changes
    // and `changed` their names.
    static int Arrive(const Chapter& c, int target, Variables& vars, std::set<std::string>& changed);
    // Positions in `step.options` of the options offered now, in order.
    static std::vector<int> OfferedOptions(const Step& step, const Variables& vars);
};

} // namespace quillora::server::story
