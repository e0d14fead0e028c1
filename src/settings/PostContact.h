#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "net/BaseRootObject.h"

// A contact request or a report sent from the support sub-screen, and the server's answer.
namespace Quillora::Settings {

namespace ModelsPostMassage {
struct PostMessage {
    std::string email;
    std::string message;
    std::string username;  // left empty
    int contact_category_id = 0;
    int report_category_id = 0;
    std::string clientVersion;
    std::string platform;
    std::string device;
    std::string osVerion;  // spelled so by the server
};
// The body, member by member in the order above.
std::string ToJson(const PostMessage& m);
}  // namespace ModelsPostMassage

namespace PostContact {
struct Payload {
    std::string message;  // the server's confirmation text
};
struct RootObject : Api::BaseRootObject {
    Payload payload;
};
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);
}  // namespace PostContact

}  // namespace Quillora::Settings
