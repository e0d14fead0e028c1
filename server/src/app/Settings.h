#pragma once

#include <string>
#include <vector>

#include "util/Cores.h"

namespace quillora::server::app {

// Every switch of the server. The same names serve as command-line flags
// (`--public-url URL`) and as keys of the configuration file (`public-url = "URL"`).
struct Settings {
    std::string content; // story content folder
    std::string db; // SQLite file or postgresql:// address
    std::string host = "127.0.0.1";
    int port = 8080;
    int threads = util::DefaultRequestThreads(); // request threads
    int dbPool = 8; // database connections
    std::string publicUrl; // base of asset addresses, e.g. https://stories.example.org
    std::vector<std::string> trustedProxies; // peers whose X-Forwarded-Proto/Host are believed
    std::string logLevel = "info"; // debug, info, warn, error
    std::string logFormat = "text"; // text or json
    std::string metricsAddress; // HOST:PORT for /health and /metrics; empty: on the main port
    bool testClock = false;
    bool check = false; // compile the story, print its errors and warnings, and exit
    bool watch = false; // recompile the story whenever a content file changes
    bool dev = false; // development routes (start at any chapter and label); loopback only
    std::string mailOutbox; // folder outgoing mail is written to; empty: "outbox" beside the database
    std::string smtpUrl; // smtps://host:465 or smtp://host:587 (TLS required); empty: the outbox
    std::string smtpUser; // the relay's password comes from $QUILLORA_SMTP_PASSWORD, never a flag
    std::string mailFrom = "no-reply@quillora.invalid";
    std::string identityKey; // public key file of the social sign-in identity provider (64 hex digits)
    std::string adsCallbackKey; // shared with the advert network; $QUILLORA_ADS_CALLBACK_KEY wins. Empty: no video grants

    // Sets one switch from its text; false with a message when the name or value is bad.
    bool Set(const std::string& name, const std::string& value, std::string& error);
    // Every switch as `name = value`, secrets masked, one per line.
    std::string Describe() const;
    // Checks what each value alone cannot: formats and ranges.
    bool Validate(std::string& error) const;

    // A database address with its password replaced by "***".
    static std::string MaskSecrets(const std::string& address);
    static const std::vector<std::string>& Names();
    static bool IsFlag(const std::string& name); // takes no value
};

} // namespace quillora::server::app
