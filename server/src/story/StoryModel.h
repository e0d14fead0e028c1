#pragma once

#include <map>
#include <string>
#include <vector>

#include "util/LocalText.h"

namespace quillora::server::story {

using util::LocalText;

struct Character {
    std::string id;           // key of the character on stage ("mara")
    int npcId = 0;
    std::string gender;       // "male" or "female"
    LocalText displayName;
    std::map<std::string, std::string> faces; // face name -> content-relative picture path
    std::string defaultFace;  // the first face declared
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

enum class StepKind { Narrative, Npc, Me, Thought, Choice, Input, End };

enum class PhoneMode { None, Sms, Call };

struct StageEntry {
    std::string character;
    std::string face;
};

struct Option {
    LocalText text;
    int price = 0;        // energy paid when this option is chosen
    int target = -1;      // step index
    std::string targetLabel;
    int line = 0;
};

struct Step {
    int index = 0;
    int line = 0;
    StepKind kind = StepKind::Narrative;

    // Who speaks (Npc) and how.
    std::string speaker;
    std::string face;
    bool zoom = false;
    LocalText text;

    std::vector<Option> options;      // Choice
    std::string inputVariable;        // Input
    LocalText inputLabel;
    LocalText placeholder;

    // The scene as it stands at this step.
    std::string place;
    std::vector<StageEntry> stage;
    std::vector<std::string> weather;
    std::vector<std::string> filters;
    PhoneMode mode = PhoneMode::None;
    std::string modeCharacter;

    // Events of this step only.
    std::string image;   // picture id
    std::string sound;   // sound id
    std::vector<int> vibration;
    int cost = 0;        // energy paid on entering this step

    int next = -1;       // following step for everything but choices and the end
    std::string nextLabel;
    bool usesVariables = false;
};

struct Chapter {
    int id = 0;
    int season = 0;
    std::string slug;
    LocalText title;
    LocalText description;
    int price = 0;          // energy to start it the first time
    int restartPrice = 0;   // energy to play it again once completed
    int length = 0;         // seconds, shown on the chapter list
    int next = -1;          // -1: the following chapter in story order; 0: none
    std::string file;
    std::vector<Step> steps;
};

struct Story {
    LocalText title;
    std::vector<Season> seasons;
    std::map<std::string, Character> characters;
    std::map<std::string, Place> places;
    std::map<std::string, std::string> pictures; // id -> file
    std::map<std::string, std::string> sounds;   // id -> file
    std::map<std::string, std::string> variableDefaults; // input variable -> English placeholder
    std::vector<Chapter> chapters;                // story order

    const Chapter* FindChapter(int id) const;
    // The chapter played after `id`, or nullptr at the end of the story.
    const Chapter* NextChapter(int id) const;
    // The chapter that must be completed before `id` can be played.
    const Chapter* PreviousChapter(int id) const;
    const Character* FindCharacterByNpc(int npcId) const;
};

} // namespace quillora::server::story
