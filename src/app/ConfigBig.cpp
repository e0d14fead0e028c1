/*
 * Copies the remote configuration from JSON into the structs of ConfigBig.h, one FromJson overload
 * for each struct. Each overload names the JSON members of its own level and passes the matching
 * field to Read, and nested structs have overloads of their own, so the code mirrors the tree from
 * RootObject down to single values. A document with payload.game.ux.player.energy.daily set to 5
 * passes through RootObject, Payload, Game, Ux, Player and Energy2, and ends as daily = 5. The
 * quoted names are the server's format: a field can be renamed freely, its string cannot.
 */
#include "app/ConfigBig.h"

#include "net/JsonRead.h"

namespace Quillora::ConfigBig {

using Api::JsonRead::Read;

// Serves payload.game.ux.plugins.rewards.gameplay; the number sits one level below the struct that
// holds it, as the JSON does.
void FromJson(const nlohmann::json& j, Gameplay& o) { Read(j, "chapter", o.chapter); }

void FromJson(const nlohmann::json& j, Incentive& o) { Read(j, "download", o.download); }

// This is the rewards object directly under ux.plugins. The one inside gatcha has another shape
// and is read into Rewards2.
void FromJson(const nlohmann::json& j, Rewards& o) {
    Read(j, "amount", o.amount);
    Read(j, "gameplay", o.gameplay);
    Read(j, "incentive", o.incentive);
}

// Collect, NpcsAnimated, Avatar, Dressing and Dollars each hold one switch but are separate types,
// so one of them can gain a member without touching the others.
void FromJson(const nlohmann::json& j, Collect& o) { Read(j, "enable", o.enable); }

void FromJson(const nlohmann::json& j, NpcsAnimated& o) { Read(j, "enable", o.enable); }

void FromJson(const nlohmann::json& j, Avatar& o) { Read(j, "enable", o.enable); }

void FromJson(const nlohmann::json& j, Dressing& o) { Read(j, "enable", o.enable); }

void FromJson(const nlohmann::json& j, Dollars& o) { Read(j, "enable", o.enable); }

// The three numbers are taken over as they come; no order between min and max is checked here.
void FromJson(const nlohmann::json& j, Amount& o) {
    Read(j, "max", o.max);
    Read(j, "min", o.min);
    Read(j, "round", o.round);
}

// Belongs to the gatcha rewards. The player's energy object, which carries a daily number, is read
// into Energy2.
void FromJson(const nlohmann::json& j, Energy& o) {
    Read(j, "enable", o.enable);
    Read(j, "type", o.type);
    Read(j, "amount", o.amount);
}

void FromJson(const nlohmann::json& j, Rewards2& o) { Read(j, "energy", o.energy); }

// The longest branch of the tree starts here: gatcha, rewards, energy, amount and then max, min or
// round.
void FromJson(const nlohmann::json& j, Gatcha& o) {
    Read(j, "enable", o.enable);
    Read(j, "time", o.time);
    Read(j, "rewards", o.rewards);
}

// Reads ux.plugins. The plugins object directly under game has other members and goes to Plugins2,
// so a new plugin must be added to the struct that matches its place in the document.
void FromJson(const nlohmann::json& j, Plugins& o) {
    Read(j, "rewards", o.rewards);
    Read(j, "collect", o.collect);
    Read(j, "npcsAnimated", o.npcsAnimated);
    Read(j, "avatar", o.avatar);
    Read(j, "dressing", o.dressing);
    Read(j, "dollars", o.dollars);
    Read(j, "gatcha", o.gatcha);
}

void FromJson(const nlohmann::json& j, Energy2& o) { Read(j, "daily", o.daily); }

void FromJson(const nlohmann::json& j, Player& o) { Read(j, "energy", o.energy); }

void FromJson(const nlohmann::json& j, Available& o) {
    Read(j, "code", o.code);
    Read(j, "shorty", o.shorty);
    Read(j, "country", o.country);
}

// availables is a JSON array whose elements are read as Available.
void FromJson(const nlohmann::json& j, Languages& o) {
    Read(j, "availables", o.availables);
    // default is a reserved word in C++, so the field carries an underscore that the JSON name
    // lacks.
    Read(j, "default", o.default_);
}

void FromJson(const nlohmann::json& j, Ux& o) {
    Read(j, "plugins", o.plugins);
    Read(j, "player", o.player);
    Read(j, "languages", o.languages);
}

// Has the same two members as the Ios overload below; a member added to one store entry is not
// picked up for the other.
void FromJson(const nlohmann::json& j, Android& o) {
    Read(j, "url", o.url);
    Read(j, "id", o.id);
}

void FromJson(const nlohmann::json& j, Ios& o) {
    Read(j, "url", o.url);
    Read(j, "id", o.id);
}

void FromJson(const nlohmann::json& j, Store& o) {
    Read(j, "android", o.android);
    Read(j, "ios", o.ios);
}

void FromJson(const nlohmann::json& j, App& o) { Read(j, "store", o.store); }

// The naming style differs between these members. JSON names are case-sensitive, so each string
// must keep its exact spelling.
void FromJson(const nlohmann::json& j, EventToken& o) {
    Read(j, "cross_promo_popup_shown", o.cross_promo_popup_shown);
    Read(j, "cross_promo_popup_clicked", o.cross_promo_popup_clicked);
    Read(j, "rewardVideoCompleted", o.rewardVideoCompleted);
}

void FromJson(const nlohmann::json& j, Adjust& o) {
    Read(j, "appToken", o.appToken);
    Read(j, "trackToken", o.trackToken);
    Read(j, "eventToken", o.eventToken);
}

void FromJson(const nlohmann::json& j, OneSignal& o) {
    Read(j, "enable", o.enable);
    Read(j, "subdomain", o.subdomain);
    Read(j, "appId", o.appId);
    Read(j, "apiKey", o.apiKey);
    Read(j, "safariWebId", o.safariWebId);
}

// Reads game.plugins, the service settings, as opposed to the feature switches under
// game.ux.plugins.
void FromJson(const nlohmann::json& j, Plugins2& o) {
    Read(j, "adjust", o.adjust);
    Read(j, "oneSignal", o.oneSignal);
}

// Joins the update notices, the interface settings, the store entries and the service settings.
// Both ux and this level have a member called plugins, and the type of the field decides which
// overload applies.
void FromJson(const nlohmann::json& j, Game& o) {
    Read(j, "updateRequired", o.updateRequired);
    Read(j, "updateForce", o.updateForce);
    Read(j, "ux", o.ux);
    Read(j, "app", o.app);
    Read(j, "plugins", o.plugins);
    Read(j, "appCacheVersion", o.appCacheVersion);
}

// Apart from appId the names follow a grid: four ad formats, each with a plain entry and the
// variants top, medium and low. A new format therefore needs four lines here and four fields in
// AdIds.
void FromJson(const nlohmann::json& j, AdIds& o) {
    Read(j, "appId", o.appId);
    Read(j, "interstitial", o.interstitial);
    Read(j, "interstitial_top", o.interstitial_top);
    Read(j, "interstitial_medium", o.interstitial_medium);
    Read(j, "interstitial_low", o.interstitial_low);
    Read(j, "rewardVideo", o.rewardVideo);
    Read(j, "rewardVideo_top", o.rewardVideo_top);
    Read(j, "rewardVideo_medium", o.rewardVideo_medium);
    Read(j, "rewardVideo_low", o.rewardVideo_low);
    Read(j, "nativeAds", o.nativeAds);
    Read(j, "nativeAds_top", o.nativeAds_top);
    Read(j, "nativeAds_medium", o.nativeAds_medium);
    Read(j, "nativeAds_low", o.nativeAds_low);
    Read(j, "banner", o.banner);
    Read(j, "banner_top", o.banner_top);
    Read(j, "banner_medium", o.banner_medium);
    Read(j, "banner_low", o.banner_low);
}

// Both platforms share the AdIds shape, so a single overload fills the two sets.
void FromJson(const nlohmann::json& j, Admob& o) {
    Read(j, "android", o.android);
    Read(j, "ios", o.ios);
}

void FromJson(const nlohmann::json& j, Mediation& o) { Read(j, "admob", o.admob); }

// Colours are stored as the text that was sent and are not checked here, so a malformed colour
// passes this point unnoticed. The lines keep the order of the fields in Theme, which makes a
// forgotten one easy to spot.
void FromJson(const nlohmann::json& j, Theme& o) {
    Read(j, "homepage_button_play_text_color", o.homepage_button_play_text_color);
    Read(j, "homepage_button_play_background_color", o.homepage_button_play_background_color);
    Read(j, "homepage_button_connect_text_color", o.homepage_button_connect_text_color);
    Read(j, "homepage_button_connect_background_color", o.homepage_button_connect_background_color);
    Read(j, "right_menu_text_color", o.right_menu_text_color);
    Read(j, "right_menu_icon_color", o.right_menu_icon_color);
    Read(j, "right_menu_background_color", o.right_menu_background_color);
    Read(j, "left_menu_text_color", o.left_menu_text_color);
    Read(j, "left_menu_energy_daily_background_color", o.left_menu_energy_daily_background_color);
    Read(j, "left_menu_energy_daily_text_color", o.left_menu_energy_daily_text_color);
    Read(j, "left_menu_energy_premium_background_color", o.left_menu_energy_premium_background_color);
    Read(j, "left_menu_energy_premium_text_color", o.left_menu_energy_premium_text_color);
    Read(j, "chapter_list_button_background_color", o.chapter_list_button_background_color);
    Read(j, "chapter_list_button_text_color", o.chapter_list_button_text_color);
    Read(j, "chapter_title_screen_no_text_color", o.chapter_title_screen_no_text_color);
    Read(j, "chapter_title_screen_description_text_color", o.chapter_title_screen_description_text_color);
    Read(j, "gameplay_answers_choice_background_color", o.gameplay_answers_choice_background_color);
    Read(j, "gameplay_answers_choice_text_color", o.gameplay_answers_choice_text_color);
    Read(j, "gameplay_label_male_background_color", o.gameplay_label_male_background_color);
    Read(j, "gameplay_label_female_background_color", o.gameplay_label_female_background_color);
    Read(j, "gameplay_icon_color", o.gameplay_icon_color);
    Read(j, "popup_dialog_background_color", o.popup_dialog_background_color);
    Read(j, "popup_dialog_text_color", o.popup_dialog_text_color);
    Read(j, "popup_dialog_title_color", o.popup_dialog_title_color);
    Read(j, "popup_dialog_button_background_color", o.popup_dialog_button_background_color);
    Read(j, "popup_dialog_button_text_color", o.popup_dialog_button_text_color);
    Read(j, "free_pa_button_text_color", o.free_pa_button_text_color);
    Read(j, "free_pa_button_background_color", o.free_pa_button_background_color);
    Read(j, "free_pa_background_color", o.free_pa_background_color);
    Read(j, "dress_ribbon_background_color", o.dress_ribbon_background_color);
    Read(j, "dress_ribbon_text_color", o.dress_ribbon_text_color);
    Read(j, "left_menu_bg_color", o.left_menu_bg_color);
}

// The target is an optional, so whoever uses the result must test for a theme before reading its
// colours.
void FromJson(const nlohmann::json& j, Ui& o) { Read(j, "theme", o.theme); }

void FromJson(const nlohmann::json& j, Links& o) { Read(j, "actu", o.actu); }

// The field language_file_version starts as "1" and not as empty text, unlike the other strings in
// this tree.
void FromJson(const nlohmann::json& j, Payload& o) {
    Read(j, "game", o.game);
    Read(j, "mediation", o.mediation);
    Read(j, "ui", o.ui);
    Read(j, "links", o.links);
    Read(j, "language_file_version", o.language_file_version);
}

// Entry point for a whole server answer: first the part shared through the base class, then the
// payload.
void FromJson(const nlohmann::json& j, RootObject& o) {
    // The cast and the Api qualifier select the base class's reader. A plain FromJson(j, o) would
    // choose this same function and recurse without end.
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(o));
    Read(j, "payload", o.payload);
}

}  // namespace Quillora::ConfigBig
