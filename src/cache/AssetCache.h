#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "cache/ActionSet.h"
#include "cache/Asset.h"
#include "cache/LocalAsset.h"
#include "cache/LocalDateTime.h"
#include "cache/SpriteElement.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gfx/Texture.h"

namespace Platform {
struct HttpResponse;
}

namespace Quillora::Helpers {

// The one download cache: remote pictures, sounds and the language file are fetched in
// batches into "res2" under the data folder, recorded in an index that survives restarts,
// and served back by key. Packaged files of the same name are used instead of a download.
// Every callback runs on the main thread; a batch with nothing to fetch finishes before
// EnqueueResAndWait returns.
class AssetCache : public Platform::ComponentT<AssetCache> {
public:
    static constexpr int EXPIRY_HOURS = 24;
    // Sprites are kept this long after their last request.
    static constexpr int SPRITE_KEEP_MINUTES = 5;
    static inline const std::string CACHE_FOLDER = "res2";
    static inline const std::string itemsDictFileName = "cached_files";
    // A download slower than this many bytes a second for this many seconds, or longer than
    // the overall limit, fails like a dropped one and takes the batch's retry path.
    static inline long downloadLowSpeedBytesPerSecond = 1024;
    static inline long downloadLowSpeedSeconds = 15;
    static inline long downloadTimeoutMs = 120000;

    static inline Platform::Handle<AssetCache> Instance;
    // Batch ids; the first batch of a run has id 1.
    static inline int globalSetCnt = 0;

    using FinishEvent = std::function<void(bool)>;
    using ProgressEvent = std::function<void(const std::string& url, int done, int total)>;

    // The cache object "AssetCache" under `parent` (nullptr: a root of the current scene);
    // the running cache when there is one already.
    // Its index is loaded at once.
    static AssetCache* Create(Platform::GameObject* parent);

    std::map<int, ActionSet> actionDict;
    std::map<std::string, LocalAsset> items;
    std::map<std::string, SpriteElement> sprites;

    void EnqueueResAndWait(const std::map<std::string, Asset>& files, FinishEvent finishEvent,
                           ProgressEvent progressEvent = nullptr);
    void EnqueueOneResAndWait(const std::string& key, const std::string& srcUrl, FinishEvent finishEvent,
                              bool isExpirable = false, const std::string& forceLocalFileName = "");

    // Memory-cached; the sprite stays valid for its holders after the cache lets it go. What
    // the cache keeps is the file's bytes: the pixels are decoded on the worker when the
    // sprite is first drawn, and the renderer keeps them only at the size they are drawn.
    Platform::SpritePtr LoadSprite(const std::string& key);
    // Decoded anew on every call; nullptr when there is no entry, no file or no picture.
    Platform::TexturePtr LoadImage(const std::string& key);
    // The key's file as a flat JSON object; numbers and booleans read as their text.
    std::optional<std::map<std::string, std::string>> GetDictionaryForJSON(const std::string& key);
    // Plays the key's sound once over the music.
    void PlayAudio(const std::string& key);

    std::optional<LocalAsset> GetValue(const std::string& key) const;
    // The key has an entry that has not expired.
    bool HasUpdatedValue(const std::string& key) const;

    // The readable name of a download: the forced name, otherwise the URL's last path segment
    // (query included). Packaged files are looked up under this name.
    static std::string BuildLocalFileName(std::string_view url, std::string_view forceLocalName);
    // The name a download is stored under in the cache folder: the readable name made safe as
    // a single file name, with a hash of the key before its extension so that two URLs ending
    // alike never overwrite each other's file.
    static std::string BuildCacheFileName(std::string_view key, std::string_view url, std::string_view forceLocalName);
    static std::filesystem::path CacheFolder();
    static std::filesystem::path BuildLocalPathForExisting(std::string_view fileName);
    static bool IsFileExistingOnDisk(std::string_view fileName);

    // Removes the key's downloaded file and its entry; the index file is left as it is.
    void DeleteAsset(const std::string& key);
    // Every file of the cache folder (the index too), every entry and every memory sprite.
    void ClearAllCache();
    void ClearOldSprites();
    void LoadDB();
    // Replaces the index file atomically; false when it could not be written.
    bool SaveDB();

    // "Now" for freshness and the memory cache; tests install a clock they can move.
    static void SetClock(std::function<DateTime()> now) { nowSource_ = std::move(now); }
    static DateTime Now() { return nowSource_ ? nowSource_() : std::chrono::system_clock::now(); }
    // Where plain error reports go (the packaged file that cannot be read); logged when unset.
    static inline std::function<void(const std::string&)> errorReporter;
    // Plays a decoded sound over the music; without it the cache object's own source plays it.
    static inline std::function<void(std::shared_ptr<Platform::AudioClip>)> playExtraSoundClip;

    void Awake() override;
    void OnDestroy() override;

private:
    void LoadResourceRemote(int batchId, const std::string& key, const std::string& url, const std::string& fileName,
                            bool isExpirable);
    void OnDownloaded(int batchId, const std::string& key, const std::string& url, const std::string& fileName,
                      bool isExpirable, const Platform::HttpResponse& response);
    // A downloaded picture is checked and decoded off the main thread, then kept in memory
    // as a sprite, before the batch hears it arrived; a refused one fails the download.
    void StorePicture(int batchId, const std::string& key, const std::string& url, const std::string& fileName,
                      bool isExpirable, std::string body);
    void Store(int batchId, const std::string& key, const std::string& url, const std::string& fileName,
               bool isExpirable, const std::string& body);
    void FailOne(int batchId);
    void CompleteIfDone(int batchId);
    // Writes the index on the next drain of the main-thread queue, or when a batch finishes.
    void RequestSave();
    std::optional<std::string> ReadEntryBytes(const std::string& key, const LocalAsset& entry) const;
    // A texture over the key's file that decodes when first wanted; nullptr as LoadImage.
    Platform::TexturePtr LoadLazyTexture(const std::string& key);

    static inline std::function<DateTime()> nowSource_;
    std::set<uint64_t> inFlight_;
    bool savePending_ = false;
};

}  // namespace Quillora::Helpers
