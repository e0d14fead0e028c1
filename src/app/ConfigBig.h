/*
 * Describes the remote configuration as a tree of plain structs, with RootObject at the top and
 * one struct for each JSON object below it. Children are held by value and have default values, so
 * a freshly made RootObject is complete and can be read before any document has arrived. The
 * FromJson overloads declared at the end fill the tree. A new JSON object needs a struct placed
 * before its parent, a declaration, a definition and a line in the parent's reader.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/BaseRootObject.h"

// The remote configuration fetched at every start. Members marked "not read" travel in the
// document but no behaviour of the client depends on them.
namespace Quillora::ConfigBig {

// Found at ux.plugins.rewards.gameplay.
struct Gameplay {
    int chapter = 0;
};
struct Incentive {
    int download = 0;
};
// The rewards object under ux.plugins; Rewards2 is the differently shaped one under gatcha.
struct Rewards {
    int amount = 0;  // not read
    Gameplay gameplay;
    Incentive incentive;
};
struct Collect {
    bool enable = false;
};
struct NpcsAnimated {
    bool enable = false;
};  // not read
struct Avatar {
    bool enable = false;
};  // not read
struct Dressing {
    bool enable = false;
};
struct Dollars {
    bool enable = false;
};
// Bounds and rounding value as plain integers. Nothing in the type keeps min at or below max, so
// code that uses them cannot assume it.
struct Amount {
    int max = 0;
    int min = 0;
    int round = 0;
};
// The energy object inside the gatcha rewards, not to be confused with Energy2.
struct Energy {
    bool enable = false;
    std::string type;
    Amount amount;
};
struct Rewards2 {
    Energy energy;
};
struct Gatcha {  // not read
    bool enable = false;
    std::string time;
    Rewards2 rewards;
};
// The feature switches under game.ux.plugins. They start as false, so a feature counts as off
// until a document turns it on.
struct Plugins {
    Rewards rewards;
    Collect collect;
    NpcsAnimated npcsAnimated;
    Avatar avatar;
    Dressing dressing;
    Dollars dollars;
    Gatcha gatcha;
};
// The energy object under ux.player. The digit in the name only keeps it apart from Energy, which
// shares the JSON name but no members.
struct Energy2 {
    int daily = 0;
};
struct Player {
    Energy2 energy;
};
// One entry of the languages list; the three texts start empty, so an entry may be incomplete.
struct Available {
    std::string code;
    std::string shorty;
    std::string country;
};
// default_ is separate text, and the type does not ensure that it matches the code of an entry in
// availables. The list may also be empty.
struct Languages {
    std::vector<Available> availables;
    std::string default_;  // JSON member "default"
};
struct Ux {
    Plugins plugins;
    Player player;
    Languages languages;
};
// Separate from Ios although the fields agree, unlike the ad settings, where one type serves both
// platforms.
struct Android {
    std::string url;
    std::string id;
};
struct Ios {
    std::string url;
    std::string id;
};  // not read
struct Store {
    Android android;
    Ios ios;
};
struct App {
    Store store;
};
// The field names copy the JSON spelling, including its mixed style.
struct EventToken {
    std::string cross_promo_popup_shown;
    std::string cross_promo_popup_clicked;
    std::string rewardVideoCompleted;
};
struct Adjust {  // not read
    std::string appToken;
    std::string trackToken;
    EventToken eventToken;
};
// enable starts as false, and the identifiers are empty until a document supplies them, so test
// the switch before using them.
struct OneSignal {
    bool enable = false;
    std::string subdomain;
    std::string appId;
    std::string apiKey;
    std::string safariWebId;
};
// The services under game.plugins, one level above the feature switches held by Plugins.
struct Plugins2 {
    Adjust adjust;
    OneSignal oneSignal;
};
// Both update members are text and not booleans. For updateRequired any non-empty text counts, so
// even "false" would announce an update, while updateForce is compared with a word.
struct Game {
    std::string updateRequired;  // non-empty: an update is available
    std::string updateForce;     // "true": the update cannot be postponed
    Ux ux;
    App app;
    Plugins2 plugins;
    std::string appCacheVersion;
};
// One platform's identifiers: appId, then four formats with four entries each, 17 strings in all.
struct AdIds {
    std::string appId;
    std::string interstitial, interstitial_top, interstitial_medium, interstitial_low;
    std::string rewardVideo, rewardVideo_top, rewardVideo_medium, rewardVideo_low;
    std::string nativeAds, nativeAds_top, nativeAds_medium, nativeAds_low;
    std::string banner, banner_top, banner_medium, banner_low;
};
struct Admob {
    AdIds android;
    AdIds ios;
};
struct Mediation {
    Admob admob;
};

// Colours in web notation ("#RRGGBB", "#RRGGBBAA" or a colour name); empty = keep built-in.
struct Theme {
    // Each field has the same name as its JSON member. A new colour needs a field here and a
    // matching line in Theme's reader.
    std::string homepage_button_play_text_color;
    std::string homepage_button_play_background_color;
    std::string homepage_button_connect_text_color;
    std::string homepage_button_connect_background_color;
    std::string right_menu_text_color;
    std::string right_menu_icon_color;
    std::string right_menu_background_color;
    std::string left_menu_text_color;
    std::string left_menu_energy_daily_background_color;
    std::string left_menu_energy_daily_text_color;
    std::string left_menu_energy_premium_background_color;
    std::string left_menu_energy_premium_text_color;
    std::string chapter_list_button_background_color;
    std::string chapter_list_button_text_color;
    std::string chapter_title_screen_no_text_color;
    std::string chapter_title_screen_description_text_color;
    std::string gameplay_answers_choice_background_color;
    std::string gameplay_answers_choice_text_color;
    std::string gameplay_label_male_background_color;
    std::string gameplay_label_female_background_color;
    std::string gameplay_icon_color;
    std::string popup_dialog_background_color;
    std::string popup_dialog_text_color;
    std::string popup_dialog_title_color;  // not read
    std::string popup_dialog_button_background_color;
    std::string popup_dialog_button_text_color;
    std::string free_pa_button_text_color;
    std::string free_pa_button_background_color;
    std::string free_pa_background_color;
    std::string dress_ribbon_background_color;
    std::string dress_ribbon_text_color;
    std::string left_menu_bg_color;
};
struct Ui {
    // Separates a configuration without any theme from a theme whose colours are all empty.
    std::optional<Theme> theme;
};
struct Links {
    std::string actu;
};

struct Payload {
    Game game;
    Mediation mediation;
    Ui ui;
    Links links;
    std::string language_file_version = "1";  // assumed when the server sends none
};

// Adds the payload to the base shared by server answers. The base has its own reader, which the
// RootObject overload calls first.
struct RootObject : Api::BaseRootObject {
    Payload payload;
};

// The overloads sit in the namespace of their structs, so argument-dependent lookup finds them
// from template code in another namespace. Moving one elsewhere would break that lookup.
void FromJson(const nlohmann::json& j, Gameplay& o);
void FromJson(const nlohmann::json& j, Incentive& o);
void FromJson(const nlohmann::json& j, Rewards& o);
void FromJson(const nlohmann::json& j, Collect& o);
void FromJson(const nlohmann::json& j, NpcsAnimated& o);
void FromJson(const nlohmann::json& j, Avatar& o);
void FromJson(const nlohmann::json& j, Dressing& o);
void FromJson(const nlohmann::json& j, Dollars& o);
void FromJson(const nlohmann::json& j, Amount& o);
void FromJson(const nlohmann::json& j, Energy& o);
void FromJson(const nlohmann::json& j, Rewards2& o);
void FromJson(const nlohmann::json& j, Gatcha& o);
void FromJson(const nlohmann::json& j, Plugins& o);
void FromJson(const nlohmann::json& j, Energy2& o);
void FromJson(const nlohmann::json& j, Player& o);
void FromJson(const nlohmann::json& j, Available& o);
void FromJson(const nlohmann::json& j, Languages& o);
void FromJson(const nlohmann::json& j, Ux& o);
void FromJson(const nlohmann::json& j, Android& o);
void FromJson(const nlohmann::json& j, Ios& o);
void FromJson(const nlohmann::json& j, Store& o);
void FromJson(const nlohmann::json& j, App& o);
void FromJson(const nlohmann::json& j, EventToken& o);
void FromJson(const nlohmann::json& j, Adjust& o);
void FromJson(const nlohmann::json& j, OneSignal& o);
void FromJson(const nlohmann::json& j, Plugins2& o);
void FromJson(const nlohmann::json& j, Game& o);
void FromJson(const nlohmann::json& j, AdIds& o);
void FromJson(const nlohmann::json& j, Admob& o);
void FromJson(const nlohmann::json& j, Mediation& o);
void FromJson(const nlohmann::json& j, Theme& o);
void FromJson(const nlohmann::json& j, Ui& o);
void FromJson(const nlohmann::json& j, Links& o);
void FromJson(const nlohmann::json& j, Payload& o);
void FromJson(const nlohmann::json& j, RootObject& o);

}  // namespace Quillora::ConfigBig
