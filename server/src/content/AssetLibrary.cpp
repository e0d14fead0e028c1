#include "content/AssetLibrary.h"

#include <filesystem>
#include <fstream>
#include <sodium.h>
#include <sstream>

namespace quillora::server::content {

namespace fs = std::filesystem;

std::string AssetLibrary::ContentTypeFor(const std::string& path)
{
    auto ext = fs::path(path).extension().string();
    if (ext == ".png")
        return "image/png";
    if (ext == ".jpg" || ext == ".jpeg")
        return "image/jpeg";
    if (ext == ".mp3")
        return "audio/mpeg";
    if (ext == ".ogg")
        return "audio/ogg";
    if (ext == ".wav")
        return "audio/wav";
    if (ext == ".mp4")
        return "video/mp4";
    return {};
}

bool AssetLibrary::Load(const std::string& contentDir, std::string& error)
{
    assets_.clear();
    std::error_code ec;
    for (const char* folder : {"art", "sounds"}) {
        fs::path root = fs::path(contentDir) / folder;
        if (!fs::exists(root, ec))
            continue;
        for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) {
                error = "cannot list " + root.string() + ": " + ec.message();
                return false;
            }
            // Links could point outside the content folder; only plain files count.
            if (it->is_symlink() || !it->is_regular_file())
                continue;
            std::string rel = fs::relative(it->path(), contentDir).generic_string();
            std::string type = ContentTypeFor(rel);
            if (type.empty())
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream data;
            data << in.rdbuf();
            if (!in.good() && !in.eof()) {
                error = "cannot read " + it->path().string();
                return false;
            }
            auto bytes = std::make_shared<std::string>(data.str());
            unsigned char digest[8];
            crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(), nullptr, 0);
            char hex[sizeof digest * 2 + 1];
            sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
            std::string token = fs::path(rel).stem().string() + "_" + hex;
            assets_[rel] = Asset {rel, type, token, std::move(bytes)};
        }
    }
    return true;
}

const Asset* AssetLibrary::Find(const std::string& path) const
{
    auto it = assets_.find(path);
    return it == assets_.end() ? nullptr : &it->second;
}

} // namespace quillora::server::content
