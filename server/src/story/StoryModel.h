#pragma once

#include <map>
#include <string>
#include <vector>

#include "util/LocalText.h"

namespace quillora::server::story {

using util::LocalText;

struct Character {
    std::string id; // key of the character on stage ("mara")
    int npcId = 0;
    std::string gender; // "male" or "female"
    LocalText displayName;
    std::map<std::string, std::string> faces; // face name -> content-relative picture path
    std::string defaultFace; // the first face declared
    int line = 0; // where it is declared
};

struct Place {
    std::string id;
    int placeId = 0;
    std::string file;
};

struct Season {
    int id = 0;
    LocalText name;
};

// Set and Branch are never shown: the player passes over them on the way to
// the next step they see.
enum class StepKind { Narrative, Npc, Me, Thought, Choice, Input, End, Set, Branch };

enum class PhoneMode { None, Sms, Call };

struct StageEntry {
    std::string character;
    std::string face;
};

// A scene command as written; the scene of each step is worked out by
// following these along every path that leads to it.
struct SceneOp {
    enum class Kind { Place, Enter, Leave, LeaveAll, Weather, Filter, Phone, Speak };
    Kind kind = Kind::Place;
    std::string name; // place or character
    std::string face; // Enter and Speak; empty: the face the character already shows
    std::vector<std::string> values; // Weather and Filter
    PhoneMode mode = PhoneMode::None;
    int line = 0;
};

// One test of a condition: `trust >= 2`, `met_mara`, `not met_mara`.
struct Comparison {
    std::string variable;
    std::string op; // "==", "!=", "<", "<=", ">", ">="; empty: the variable is set (non-zero)
    bool negate = false; // `not NAME`
    int value = 0;
};

// Comparisons joined by `and` inside a group, groups joined by `or`.
struct Condition {
    std::vector<std::vector<Comparison>> anyOf;
    int line = 0;
    bool Empty() const { return anyOf.empty(); }
};

// `set trust += 1`, `set met_mara`, `set trust = 0`.
struct SetEffect {
    std::string variable;
    char op = '='; // '=', '+', '-'
    int value = 1;
};

struct Option {
    LocalText text;
    Condition condition; // the option is offered only when it holds
    int price = 0; // energy paid when this option is chosen
    int target = -1; // step index
    std::string targetLabel;
    int line = 0;
    std::vector<SceneOp> ops; // scene commands between the choice and the label this option goes to
};

struct Step {
    int index = 0;
    int line = 0;
    StepKind kind = StepKind::Narrative;
    // The name progress is stored under: the writer's label, or one derived
    // from what the step says, so that edits elsewhere keep it.
    std::string name;
    std::vector<std::string> labels;
    Condition condition; // a line shown only when it holds; a Branch jumps when it holds
    SetEffect effect; // Set
    int branch = -1; // Branch: where it jumps
    std::string branchLabel;

    // Who speaks (Npc) and how.
    std::string speaker;
    std::string face;
    bool zoom = false;
    LocalText text;

    std::vector<Option> options; // Choice
    std::string inputVariable; // Input
    LocalText inputLabel;
    LocalText placeholder;

    // Scene commands written before this step, in order, the speaker's own
    // entrance last; and those between it and a label that follows it.
    std::vector<SceneOp> ops;
    std::vector<SceneOp> nextOps;

    // The scene as it stands at this step, along every path that reaches it.
    std::string place;
    std::vector<StageEntry> stage;
    std::vector<std::string> weather;
    std::vector<std::string> filters;
    PhoneMode mode = PhoneMode::None;
    std::string modeCharacter;

    // Events of this step only.
    std::string image; // picture id
    std::string sound; // sound id
    std::vector<int> vibration;
    int cost = 0; // energy paid on entering this step

    int next = -1; // following step for everything but choices and the end
    std::string nextLabel;
    bool usesVariables = false;
};

struct Chapter {
    int id = 0;
    int season = 0;
    std::string slug;
    LocalText title;
    LocalText description;
    int price = 0; // energy to start it the first time
    int restartPrice = 0; // energy to play it again once completed
    int length = 0; // seconds, shown on the chapter list
    int next = -1; // -1: the following chapter in story order; 0: none
    std::string file;
    std::vector<Step> steps;
    std::vector<SceneOp> startOps; // scene commands before a label on the first step
    std::map<std::string, int> stepByName;
    std::map<std::string, int> labels; // every label -> step
    std::vector<std::string> writes; // variables this chapter sets or asks for

    bool Visible(int step) const;
    const Step* FindByLabel(const std::string& label) const;
};

struct Story {
    LocalText title;
    std::vector<Season> seasons;
    std::map<std::string, Character> characters;
    std::map<std::string, Place> places;
    std::map<std::string, std::string> pictures; // id -> file
    std::map<std::string, std::string> sounds; // id -> file
    std::map<std::string, std::string> variableDefaults; // input variable -> English placeholder; numbers -> "0"
    std::vector<std::string> languages = {"en-US"}; // languages the writer translates into
    std::vector<Chapter> chapters; // story order

    const Chapter* FindChapter(int id) const;
    // The chapter played after `id`, or nullptr at the end of the story.
    const Chapter* NextChapter(int id) const;
    // The chapter that must be completed before `id` can be played.
    const Chapter* PreviousChapter(int id) const;
    const Character* FindCharacterByNpc(int npcId) const;
};

} // namespace quillora::server::story
