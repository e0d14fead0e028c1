#pragma once

#include <map>
#include <memory>
#include <string>

namespace quillora::server::content {

struct Asset {
    std::string path; // relative to the content folder, '/'-separated
    std::string contentType;
    std::string token; // cache key: name plus a digest of the bytes, so a changed file gets a new key
    std::shared_ptr<const std::string> bytes;
};

// Every picture and sound the server may hand out, read once at start-up.
// Requests are answered from this table only, so no address can reach a
// file outside the content folder.
class AssetLibrary {
public:
    static constexpr const char* URL_PREFIX = "/assets/";

    // Loads every file with a known media extension under `art/` and `sounds/`.
    bool Load(const std::string& contentDir, std::string& error);

    const Asset* Find(const std::string& path) const;
    bool Has(const std::string& path) const { return Find(path) != nullptr; }
    size_t Count() const { return assets_.size(); }

    static std::string ContentTypeFor(const std::string& path);

private:
    std::map<std::string, Asset> assets_;
};

} // namespace quillora::server::content
