#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/BaseRootObject.h"
#include "scene/ChapterRecord.h"

// The document the server answers when a chapter starts and after every reply of the
// player: the common envelope plus one step (the plan), the place and chapter events.
// Members keep the server's JSON keys. Where the server may leave something out and that
// matters to the step (a text item, a media token, the next chapter), the field is
// optional; elsewhere an absent member reads as its default.
namespace Quillora::GamePlay::ChapterDataResponse {

struct Chapter1 {
    std::string title;
    std::string slug;
};

struct TextItem {
    std::optional<std::string> text;  // absent and "" differ: only absent makes the item empty
    int value = 0;
    int price = 0;  // energy a choice costs; absent or 0: free
};

// Up to eleven text items under "a0" ... "a10".
struct Texts {
    std::optional<TextItem> a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a0;

    // The item under "a<n>", n in 0 ... 10; nullptr outside that range.
    std::optional<TextItem>* Slot(int n);
    const std::optional<TextItem>* Slot(int n) const;
    // True when "a<n>" is present with a text.
    bool HasText(int n) const;
};

struct InputLabel {
    std::string label;
    std::string placeholder;
    int index = 0;
};

// Up to five input labels under "a1" ... "a5".
struct Inputs {
    std::optional<InputLabel> a1, a2, a3, a4, a5;
    const std::optional<InputLabel>* Slot(int n) const;  // n in 1 ... 5
};

struct Animation {
    std::optional<std::string> name;
};

struct Media {
    std::string image;
    std::optional<std::string> token;
    std::string thumb;
};

struct Element {
    std::string name;
    std::string face;
    int npc_id = 0;
    Texts texts;
    bool zoom = false;
    std::string gender;
    Animation animation;
    Media media;
    bool speaker = false;
    std::string type;
    std::string thumb;
    std::string name_alias;
    Inputs inputs;
};

struct PlanEvent {
    std::string file;
    std::optional<std::string> name;
    std::string type;
    std::vector<std::string> parameters;
};

struct Function {
    std::string method;
    std::vector<std::string> parameters;
};

struct Plan {
    std::string id;
    std::vector<std::string> modes;
    std::vector<Element> elements;
    // Shared with the states parsed from this plan; never null.
    std::shared_ptr<std::vector<std::string>> filters = std::make_shared<std::vector<std::string>>();
    std::vector<PlanEvent> events;
    bool first = false;
    std::vector<Function> functions;
    int npc_id = 0;
};

struct Place {
    int id = 0;
    std::string token;
    std::string image;
};

struct Urls {
    std::string android;
    std::string ios;
    std::string web;
};

struct Promote {
    std::string game;
    std::string icon;
    Urls urls;
};

using Prices = Api::ChapterPrices;
using Locked = Api::ChapterLock;

// The chapter that follows; only id, slug and title are read, the rest is carried.
struct NextChapter : Api::ChapterRecord {
    int chapter_parent_id = 0;
    bool unlocked = false;
};

struct Chapter {
    std::optional<NextChapter> next;
    std::string state;  // "completed" at the end of the chapter
    std::string timestamp;
};

struct Events {
    Promote promote;
    std::string bank;  // "consumable": the player lacks energy for this step
    Chapter chapter;
};

struct Payload {
    Chapter1 chapter;
    Plan plan;
    Place place;
    Events events;
    int timestamp = 0;
    int stars = 0;
};

struct RootObject : Api::BaseRootObject {
    Payload payload;
};

// Body of the request that starts a chapter from the chapter session.
struct InputParamsAnswer {
    int value = 0;
    std::string api;
};

void FromJson(const nlohmann::json& j, Chapter1& out);
void FromJson(const nlohmann::json& j, TextItem& out);
void FromJson(const nlohmann::json& j, Texts& out);
void FromJson(const nlohmann::json& j, InputLabel& out);
void FromJson(const nlohmann::json& j, Inputs& out);
void FromJson(const nlohmann::json& j, Animation& out);
void FromJson(const nlohmann::json& j, Media& out);
void FromJson(const nlohmann::json& j, Element& out);
void FromJson(const nlohmann::json& j, PlanEvent& out);
void FromJson(const nlohmann::json& j, Function& out);
void FromJson(const nlohmann::json& j, Plan& out);
void FromJson(const nlohmann::json& j, Place& out);
void FromJson(const nlohmann::json& j, Urls& out);
void FromJson(const nlohmann::json& j, Promote& out);
void FromJson(const nlohmann::json& j, Prices& out);
void FromJson(const nlohmann::json& j, Locked& out);
void FromJson(const nlohmann::json& j, NextChapter& out);
void FromJson(const nlohmann::json& j, Chapter& out);
void FromJson(const nlohmann::json& j, Events& out);
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);

nlohmann::ordered_json ToJson(const InputParamsAnswer& in);

}  // namespace Quillora::GamePlay::ChapterDataResponse
