#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/Metrics.h"
#include "content/AssetLibrary.h"
#include "content/GameConfig.h"
#include "content/Messages.h"
#include "db/Connection.h"
#include "game/AccountSettings.h"
#include "security/PasswordHasher.h"
#include "story/ScriptError.h"
#include "story/StepRenderer.h"
#include "story/StoryModel.h"
#include "util/Clock.h"

namespace quillora::server::app {

struct AppOptions {
    std::string contentDir;
    std::string databasePath; // a SQLite file or a postgresql:// address
    int databasePool = 8;
    security::PasswordHasher::Cost hashCost = security::PasswordHasher::Interactive();
    int maxConcurrentHashes = 2;
    game::AccountSettings accounts; // an empty outbox folder means "outbox" beside the database
    std::string adsCallbackKey; // signs the advert network's rewarded-video callbacks; empty: none accepted
};

// Everything the server loads at start-up: content, story, database.
// Refuses to come up when any of it is broken.
class ServerApp {
public:
    static std::unique_ptr<ServerApp> Create(const AppOptions& options, std::string& error);

    const content::GameConfig& Config() const { return config_; }
    const content::Messages& Messages() const { return messages_; }
    const content::AssetLibrary& Assets() const { return current_.load()->assets; }
    const story::Story& Story() const { return current_.load()->story; }
    const story::StepRenderer& Renderer() const { return *current_.load()->renderer; }
    // Compiles the content folder again and serves the result from the next
    // request on; on errors keeps serving the story it had. Stories once
    // served stay in memory, so a request under way never loses its story.
    bool ReloadStory(std::vector<story::ScriptError>& errors, std::vector<story::ScriptError>& warnings);
    const std::string& ContentDir() const { return contentDir_; }
    db::Connection& Database() { return *db_; }
    security::PasswordHasher& Hasher() { return *hasher_; }
    util::Clock& Clock() { return clock_; }
    app::Metrics& Meters() { return metrics_; }
    const std::string& Domain() const { return domain_; }
    const game::AccountSettings& Accounts() const { return accounts_; }
    // The advert network's callback key: $QUILLORA_ADS_CALLBACK_KEY, else the setting.
    const std::string& AdsCallbackKey() const { return adsCallbackKey_; }
    // The language file for `language`, English when there is none.
    const std::string& LanguageFile(const std::string& language) const;

private:
    ServerApp() = default;

    content::GameConfig config_;
    content::Messages messages_;
    // The pictures and sounds, the story compiled from them and its renderer, swapped as one.
    struct StoryBundle {
        content::AssetLibrary assets;
        story::Story story;
        std::unique_ptr<story::StepRenderer> renderer;
    };
    static std::unique_ptr<StoryBundle> LoadBundle(const std::string& contentDir, const content::GameRules& rules,
        std::vector<story::ScriptError>& errors, std::vector<story::ScriptError>& warnings, std::string& error);
    std::atomic<const StoryBundle*> current_ {nullptr};
    std::vector<std::unique_ptr<StoryBundle>> bundles_;
    std::mutex reloadMutex_;
    std::string contentDir_;
    std::unique_ptr<db::Connection> db_;
    std::unique_ptr<security::PasswordHasher> hasher_;
    util::Clock clock_;
    app::Metrics metrics_;
    std::string domain_ = "quillora";
    game::AccountSettings accounts_;
    std::string adsCallbackKey_;
    std::map<std::string, std::string> languageFiles_;
};

} // namespace quillora::server::app
