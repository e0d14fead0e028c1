#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/AssetLibrary.h"
#include "content/GameConfig.h"
#include "content/Messages.h"
#include "db/Connection.h"
#include "game/AccountSettings.h"
#include "security/PasswordHasher.h"
#include "story/StepRenderer.h"
#include "story/StoryModel.h"
#include "util/Clock.h"

namespace quillora::server::app {

struct AppOptions {
    std::string contentDir;
    std::string databasePath;
    security::PasswordHasher::Cost hashCost = security::PasswordHasher::Interactive();
    int maxConcurrentHashes = 2;
    game::AccountSettings accounts; // an empty outbox folder means "outbox" beside the database
};

// Everything the server loads at start-up: content, story, database.
// Refuses to come up when any of it is broken.
class ServerApp {
public:
    static std::unique_ptr<ServerApp> Create(const AppOptions& options, std::string& error);

    const content::GameConfig& Config() const { return config_; }
    const content::Messages& Messages() const { return messages_; }
    const content::AssetLibrary& Assets() const { return assets_; }
    const story::Story& Story() const { return story_; }
    const story::StepRenderer& Renderer() const { return *renderer_; }
    db::Connection& Database() { return *db_; }
    security::PasswordHasher& Hasher() { return *hasher_; }
    util::Clock& Clock() { return clock_; }
    const std::string& Domain() const { return domain_; }
    const game::AccountSettings& Accounts() const { return accounts_; }
    // The language file for `language`, English when there is none.
    const std::string& LanguageFile(const std::string& language) const;

private:
    ServerApp() = default;

    content::GameConfig config_;
    content::Messages messages_;
    content::AssetLibrary assets_;
    story::Story story_;
    std::unique_ptr<story::StepRenderer> renderer_;
    std::unique_ptr<db::Connection> db_;
    std::unique_ptr<security::PasswordHasher> hasher_;
    util::Clock clock_;
    std::string domain_ = "quillora";
    game::AccountSettings accounts_;
    std::map<std::string, std::string> languageFiles_;
};

} // namespace quillora::server::app
