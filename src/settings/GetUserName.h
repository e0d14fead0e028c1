#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "net/BaseRootObject.h"

// The answer of the user-name request; only `username` is read.
namespace Quillora::Settings::GetUserName {

struct Payload {
    std::string username;
    int price = 0;  // not read
};

struct RootObject : Api::BaseRootObject {
    Payload payload;
};

void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);

}  // namespace Quillora::Settings::GetUserName
