#include "app/Settings.h"

#include <charconv>
#include <regex>
#include <sstream>

namespace quillora::server::app {

namespace {

bool ParseInt(const std::string& v, int low, int high, int& out)
{
    int n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || p != v.data() + v.size() || n < low || n > high)
        return false;
    out = n;
    return true;
}

std::vector<std::string> SplitList(const std::string& v)
{
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(v);
    while (std::getline(in, item, ',')) {
        auto b = item.find_first_not_of(" \t");
        auto e = item.find_last_not_of(" \t");
        if (b != std::string::npos)
            out.push_back(item.substr(b, e - b + 1));
    }
    return out;
}

std::string Quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

const std::vector<std::string>& Settings::Names()
{
    static const std::vector<std::string> names = {"content", "db", "host", "port", "threads", "db-pool", "public-url", "trusted-proxies",
        "log-level", "log-format", "metrics-address", "test-clock", "check", "watch", "dev", "mail-outbox", "smtp-url", "smtp-user",
        "mail-from", "identity-key", "ads-callback-key"};
    return names;
}

bool Settings::IsFlag(const std::string& name)
{
    return name == "test-clock" || name == "check" || name == "watch" || name == "dev";
}

bool Settings::Set(const std::string& name, const std::string& value, std::string& error)
{
    auto bad = [&](const char* what) {
        error = name + " " + what;
        return false;
    };
    if (name == "content")
        content = value;
    else if (name == "db")
        db = value;
    else if (name == "host")
        host = value;
    else if (name == "port") {
        if (!ParseInt(value, 0, 65535, port))
            return bad("needs a number from 0 to 65535");
    } else if (name == "threads") {
        if (!ParseInt(value, 1, 1024, threads))
            return bad("needs a number from 1 to 1024");
    } else if (name == "db-pool") {
        if (!ParseInt(value, 1, 256, dbPool))
            return bad("needs a number from 1 to 256");
    } else if (name == "public-url")
        publicUrl = value;
    else if (name == "trusted-proxies")
        trustedProxies = SplitList(value);
    else if (name == "log-level")
        logLevel = value;
    else if (name == "log-format")
        logFormat = value;
    else if (name == "metrics-address")
        metricsAddress = value;
    else if (name == "mail-outbox")
        mailOutbox = value;
    else if (name == "smtp-url")
        smtpUrl = value;
    else if (name == "smtp-user")
        smtpUser = value;
    else if (name == "mail-from")
        mailFrom = value;
    else if (name == "identity-key")
        identityKey = value;
    else if (name == "ads-callback-key")
        adsCallbackKey = value;
    else if (IsFlag(name)) {
        if (value != "true" && value != "false")
            return bad("is true or false");
        bool& flag = name == "test-clock" ? testClock : name == "check" ? check : name == "watch" ? watch : dev;
        flag = value == "true";
    } else {
        error = "unknown setting " + name;
        return false;
    }
    return true;
}

bool Settings::Validate(std::string& error) const
{
    if (dev && host != "127.0.0.1" && host != "localhost" && host != "::1") {
        error = "--dev lets any player skip chapters and energy: it only listens on a loopback address";
        return false;
    }
    static const std::regex url(R"(^https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?(/[A-Za-z0-9._~\-/]*)?$)");
    if (!publicUrl.empty() && !std::regex_match(publicUrl, url)) {
        error = "public-url must be an http:// or https:// address without query, e.g. https://stories.example.org";
        return false;
    }
    if (logLevel != "debug" && logLevel != "info" && logLevel != "warn" && logLevel != "error") {
        error = "log-level is one of debug, info, warn, error";
        return false;
    }
    if (logFormat != "text" && logFormat != "json") {
        error = "log-format is text or json";
        return false;
    }
    if (!metricsAddress.empty()) {
        auto colon = metricsAddress.rfind(':');
        int p = 0;
        if (colon == std::string::npos || colon == 0 || !ParseInt(metricsAddress.substr(colon + 1), 0, 65535, p)) {
            error = "metrics-address is HOST:PORT, e.g. 127.0.0.1:9090";
            return false;
        }
    }
    return true;
}

std::string Settings::MaskSecrets(const std::string& address)
{
    // postgresql://user:secret@host/db and ...?password=secret
    static const std::regex userinfo(R"(^([a-z]+://[^:/@]*):[^@/]*@)");
    static const std::regex param(R"(([?&]password=)[^&]*)");
    std::string s = std::regex_replace(address, userinfo, "$1:***@");
    return std::regex_replace(s, param, "$1***");
}

std::string Settings::Describe() const
{
    std::ostringstream out;
    std::string proxies;
    for (const auto& p : trustedProxies)
        proxies += (proxies.empty() ? "" : ", ") + Quoted(p);
    out << "content = " << Quoted(content) << "\n"
        << "db = " << Quoted(MaskSecrets(db)) << "\n"
        << "host = " << Quoted(host) << "\n"
        << "port = " << port << "\n"
        << "threads = " << threads << "\n"
        << "db-pool = " << dbPool << "\n"
        << "public-url = " << Quoted(publicUrl) << "\n"
        << "trusted-proxies = [" << proxies << "]\n"
        << "log-level = " << Quoted(logLevel) << "\n"
        << "log-format = " << Quoted(logFormat) << "\n"
        << "metrics-address = " << Quoted(metricsAddress) << "\n"
        << "test-clock = " << (testClock ? "true" : "false") << "\n"
        << "watch = " << (watch ? "true" : "false") << "\n"
        << "dev = " << (dev ? "true" : "false") << "\n"
        << "mail-outbox = " << Quoted(mailOutbox) << "\n"
        << "smtp-url = " << Quoted(MaskSecrets(smtpUrl)) << "\n"
        << "smtp-user = " << Quoted(smtpUser) << "\n"
        << "mail-from = " << Quoted(mailFrom) << "\n"
        << "identity-key = " << Quoted(identityKey) << "\n"
        << "ads-callback-key = " << Quoted(adsCallbackKey.empty() ? "" : "***") << "\n";
    return out.str();
}

} // namespace quillora::server::app
