#include "app/ServerApp.h"

#include "app/CommandLine.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <sstream>

#include "db/Schema.h"
#include "story/StoryLoader.h"
#include "util/Languages.h"

namespace quillora::server::app {

namespace fs = std::filesystem;

std::unique_ptr<ServerApp> ServerApp::Create(const AppOptions& options, std::string& error)
{
    if (sodium_init() < 0) {
        error = "libsodium cannot start";
        return nullptr;
    }
    std::unique_ptr<ServerApp> app(new ServerApp());
    app->contentDir_ = options.contentDir;
    const fs::path dir(options.contentDir);
    if (!fs::is_directory(dir)) {
        error = "content folder " + options.contentDir + " does not exist";
        return nullptr;
    }
    if (!app->config_.Load((dir / "config.json").string(), error) || !app->messages_.Load((dir / "messages.json").string(), error))
        return nullptr;
    {
        std::ifstream in(dir / "config.json");
        std::stringstream ss;
        ss << in.rdbuf();
        auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
        if (doc.is_object() && doc.contains("domain") && doc["domain"].is_string())
            app->domain_ = doc["domain"].get<std::string>();
    }

    std::vector<story::ScriptError> errors;
    std::vector<story::ScriptError> warnings;
    auto bundle = LoadBundle(options.contentDir, app->config_.Rules(), errors, warnings, error);
    for (const auto& w : warnings)
        std::cerr << w.Describe() << "\n";
    if (!bundle)
        return nullptr;
    app->current_ = bundle.get();
    app->bundles_.push_back(std::move(bundle));

    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir / "locales", ec)) {
        auto code = entry.path().stem().string();
        if (entry.path().extension() != ".json" || !util::IsKnownLanguage(code))
            continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            error = entry.path().string() + ": not a JSON object";
            return nullptr;
        }
        app->languageFiles_[code] = doc.dump();
    }
    if (!app->languageFiles_.count("en-US")) {
        error = "locales/en-US.json is missing from the content folder";
        return nullptr;
    }

    db::Connection::Options dbOptions;
    dbOptions.poolSize = options.databasePool;
    app->db_ = db::Connection::Open(options.databasePath, dbOptions, error);
    if (!app->db_)
        return nullptr;
    if (!db::Schema::Migrate(*app->db_, error))
        return nullptr;
    app->hasher_ = std::make_unique<security::PasswordHasher>(options.hashCost, options.maxConcurrentHashes);
    app->accounts_ = options.accounts;
    const char* adsKey = std::getenv("QUILLORA_ADS_CALLBACK_KEY");
    app->adsCallbackKey_ = adsKey && *adsKey ? adsKey : options.adsCallbackKey;
    // Beside a database file; a PostgreSQL address has no folder, so the server's data folder.
    if (app->accounts_.mail.outboxDir.empty())
        app->accounts_.mail.outboxDir =
            (fs::path(db::Connection::IsPostgresAddress(options.databasePath) ? CommandLine::DefaultDatabasePath() : options.databasePath)
                    .parent_path() /
                "outbox")
                .string();
    return app;
}

std::unique_ptr<ServerApp::StoryBundle> ServerApp::LoadBundle(const std::string& contentDir, const content::GameRules& rules,
    std::vector<story::ScriptError>& errors, std::vector<story::ScriptError>& warnings, std::string& error)
{
    auto bundle = std::make_unique<StoryBundle>();
    if (!bundle->assets.Load(contentDir, error))
        return nullptr;
    story::StoryLoader::Load(contentDir, bundle->assets, rules, bundle->story, errors, warnings);
    if (!errors.empty()) {
        std::ostringstream msg;
        msg << "the story does not compile:";
        for (const auto& e : errors)
            msg << "\n  " << e.ToString();
        error = msg.str();
        return nullptr;
    }
    bundle->renderer = std::make_unique<story::StepRenderer>(bundle->story, bundle->assets);
    return bundle;
}

bool ServerApp::ReloadStory(std::vector<story::ScriptError>& errors, std::vector<story::ScriptError>& warnings)
{
    std::lock_guard lock(reloadMutex_);
    std::string error;
    auto bundle = LoadBundle(contentDir_, config_.Rules(), errors, warnings, error);
    if (!bundle) {
        if (errors.empty())
            errors.push_back({contentDir_, 0, error});
        return false;
    }
    current_ = bundle.get();
    bundles_.push_back(std::move(bundle));
    return true;
}

const std::string& ServerApp::LanguageFile(const std::string& language) const
{
    auto it = languageFiles_.find(language);
    return it != languageFiles_.end() ? it->second : languageFiles_.at("en-US");
}

} // namespace quillora::server::app
