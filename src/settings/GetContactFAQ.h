#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "net/BaseRootObject.h"

// The server's questions and answers, in the player's language.
namespace Quillora::Settings::GetContactFAQ {

struct Item {
    int id = 0;
    std::string name;          // the question
    std::string description;   // the answer
    bool show_button = false;  // the entry offers the contact form
};

struct Payload {
    std::vector<Item> items;
};

// Exists in the model; never sent.
struct InputParams {
    std::string token;
};

struct RootObject : Api::BaseRootObject {
    Payload payload;
};

void FromJson(const nlohmann::json& j, Item& out);
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);

}  // namespace Quillora::Settings::GetContactFAQ
