/*
 * Gives the settings tests a launched game whose server and neighbouring subsystems are under the
 * test's control. SetUp installs a recorder in place of the settings services and fixes the device
 * language; a test then launches, and requests reach Answer, which picks a reply by the end of the
 * path and hands the rest to the start-up fixture. Tests steer the cache reply through a member
 * and read results back from the recorded calls, the request list and the toggles on the canvas.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/LocalizationManager.h"
#include "home/StartupFixture.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/Toggle.h"
#include "settings/LanguageScreen.h"
#include "settings/SettingsInstall.h"
#include "settings/SettingsScreen.h"
#include "settings/SettingsServices.h"

namespace QuilloraTest {

// Calls the settings screens make into other subsystems, recorded.
class RecordingSettingsServices : public Quillora::Settings::SettingsServices {
public:
    void OpenAccountScreen() override { calls.push_back("account"); }
    void SignOutSocialNetwork() override { calls.push_back("social sign-out"); }
    void OnLanguagePopupClosedOnAccount() override { calls.push_back("language closed"); }
    void DisplayPromoteDataIfEnabled() override { calls.push_back("promote"); }
    void UpdateLeftPanelState() override { calls.push_back("left panel"); }
    // Holds the calls in the order made. Tests compare the whole list, so an extra or repeated
    // call fails as surely as a missing one.
    std::vector<std::string> calls;
};

// The real interface with start-up and the settings screens, against a scripted server
// that offers three languages and answers the settings and support calls.
class SettingsTest : public StartupTest {
protected:
    // Both the device language and the recorder must be in place before a test launches, because
    // start-up picks its language and the screens call the services from then on.
    void SetUp() override {
        StartupTest::SetUp();
        Platform::DeviceInfo::SetSystemLanguageOverride("en-US");
        services = std::make_shared<RecordingSettingsServices>();
        Quillora::Settings::SettingsServices::Install(services);
    }
    void TearDown() override {
        // The base is torn down first, while the recorder is still installed, and the two static
        // settings are put back afterwards so the next test does not inherit them.
        StartupTest::TearDown();
        Quillora::Settings::SettingsServices::Install(nullptr);
        Platform::DeviceInfo::SetSystemLanguageOverride("");
    }

    ScriptedGameServer::Reply Answer(const ScriptedGameServer::Request& r) override {
        ScriptedGameServer::Reply reply;
        // The locale is the first path segment. For "/fr-FR/game/x" the second slash is at 6, so 5
        // characters from position 1 give "fr-FR". The path must not be empty, as substr(1) would
        // throw.
        const std::string lang = r.path.substr(1, r.path.find('/', 1) - 1);
        if (r.path.ends_with("/configuration")) {
            // Only the list of languages is replaced; the rest of the start-up configuration stays
            // as the base fixture defines it.
            auto doc = nlohmann::json::parse(config.Json());
            doc["payload"]["game"]["ux"]["languages"]["availables"] =
                nlohmann::json::array({{{"code", "en-US"}, {"shorty", "en"}},
                                       {{"code", "fr-FR"}, {"shorty", "fr"}},
                                       {{"code", "ja-JP"}, {"shorty", "ja"}}});
            reply.body = doc.dump();
        } else if (r.path.ends_with("/contact/all/faq")) {
            const bool fr = lang == "fr-FR";
            // Only the item names depend on the locale, so a test can tell from a name which
            // language was requested. One item has the button flag set and the other does not.
            reply.body = nlohmann::json({{"status", "success"},
                                         {"errors", nlohmann::json::array()},
                                         {"payload",
                                          {{"items",
                                            {{{"id", 1},
                                              {"name", fr ? "Nous contacter" : "Contact us"},
                                              {"description", "Write"},
                                              {"show_button", true}},
                                             {{"id", 5},
                                              {"name", fr ? "Énergie" : "Energy"},
                                              {"description", "Refills"},
                                              {"show_button", false}}}}}}})
                             .dump();
        } else if (r.path.ends_with("/username")) {
            // The spaces around the name are deliberate: they let a test see that the client trims
            // it.
            reply.body = R"({"status":"success","errors":[],"payload":{"username":"  Kim  ","price":0}})";
        } else if (r.path.ends_with("/avatars/current/cache")) {
            reply.body = cacheReply;
        } else {
            return StartupTest::Answer(r);
        }
        return reply;
    }

    // Start-up as the game runs it, with the settings screens in the interface.
    void LaunchWithSettings() {
        Launch();  // the interface builds the settings screens with start-up
        ASSERT_TRUE(Quillora::Settings::SettingsScreen::instance);
    }
    // Matches on the end of the path, so the count is the same whatever locale the address starts
    // with.
    int RequestsTo(const std::string& suffix) const {
        int n = 0;
        for (const auto& r : server.Requests())
            if (r.path.ends_with(suffix)) ++n;
        return n;
    }
    Platform::Toggle* ToggleAt(const std::string& path) const {
        // A missing canvas, object or toggle gives null, so callers can assert on the result.
        auto* go = canvas ? canvas->Find(path) : nullptr;
        return go ? go->GetComponent<Platform::Toggle>() : nullptr;
    }

    std::shared_ptr<RecordingSettingsServices> services;
    // Read anew for each cache request, so a test can make one attempt fail and the next succeed.
    std::string cacheReply = R"({"status":"success","errors":[]})";
};

}  // namespace QuilloraTest
