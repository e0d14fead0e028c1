/*
 * Fetches files over HTTP in numbered batches, keeps them in a cache folder and hands them back by
 * key as sprites, textures, text maps or sounds. A batch passes from EnqueueResAndWait through
 * LoadResourceRemote and OnDownloaded to Store or FailOne, and both of these end in
 * CompleteIfDone, which calls the finish callback once the batch has no open download. Pictures
 * take a detour through the decoder before Store. The items map is the index in memory: LoadDB
 * fills it, Store adds to it, SaveDB writes it out, and the serving methods look keys up there
 * first. Create or Awake must have loaded it before the first request.
 */
#include "cache/AssetCache.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/core/Strings.h"
#include "platform/device/DiskSpaceWatch.h"
#include "platform/gfx/EncodedPicture.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/ImageDecoder.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileBytes.h"
#include "platform/storage/Paths.h"
#include "platform/storage/SafePath.h"
#include "platform/storage/StreamingAssets.h"

namespace Quillora::Helpers {

namespace {

// Longest readable part kept in a stored name; the whole stays well below the 255-byte limit.
constexpr size_t kMaxReadableName = 120;

// XORs each byte in and multiplies, wrapping modulo 2^64, so a key gives the same value in every
// run, which std::hash does not promise. Stored file names contain the result: with other
// constants no existing file would match its expected name, and each would be downloaded again.
uint64_t Fnv1a64(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// One path component, whatever the server sent: no separators, no NUL or control bytes,
// never "." or ".." on its own (the hash suffix sees to that), cut on a UTF-8 boundary.
std::string SafeReadableName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    // The loop variable is unsigned, so bytes of multi-byte UTF-8 characters are 0x80 or more and
    // pass unchanged; with a signed char they would be below 0x20 and turn into underscores. For
    // example "a/b\c" becomes "a_b_c".
    for (unsigned char c : name) out += (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) ? '_' : static_cast<char>(c);
    if (out.size() > kMaxReadableName) {
        // Bytes of the form 10xxxxxx continue a character, so the cut moves back to a lead byte.
        // If a three-byte character fills positions 119 to 121, position 120 is a continuation
        // byte, the cut becomes 119 and the whole character is dropped.
        size_t cut = kMaxReadableName;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    // Happens for an empty URL or one ending in a slash when no name is forced.
    if (out.empty()) out = "file";
    return out;
}

// Removes a leading UTF-8 byte order mark. The text is taken by value so that a caller can move
// file bytes in and get them back without a copy; anything shorter than three bytes comes back
// unchanged.
std::string StripBom(std::string s) {
    if (s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
    return s;
}

// What a download holds, from its file name: pictures and sounds have their own ceilings.
Platform::HttpRequest::BodyKind DownloadKind(std::string_view fileName) {
    // Expects the stored name, where the key's hash sits before the extension and leaves it
    // readable. The request and OnDownloaded both ask with the same name, so the body limit and
    // the storing path agree.
    auto dot = fileName.rfind('.');
    std::string ext =
        Platform::Strings::ToLower(std::string(dot == std::string_view::npos ? "" : fileName.substr(dot + 1)));
    for (const char* e : {"png", "jpg", "jpeg", "webp", "gif", "bmp"})
        if (ext == e) return Platform::HttpRequest::BodyKind::Picture;
    for (const char* e : {"mp3", "ogg", "wav", "flac"})
        if (ext == e) return Platform::HttpRequest::BodyKind::Sound;
    return Platform::HttpRequest::BodyKind::Document;
}

}  // namespace

// With a cache already running, the parent is ignored. Otherwise the new component normally
// registers itself and loads the index in Awake, while AddComponent runs.
AssetCache* AssetCache::Create(Platform::GameObject* parent) {
    // One cache per run: a second request gets the first.
    if (Instance) return Instance.Get();
    Platform::GameObject* go = nullptr;
    if (parent) go = parent->AddChild("AssetCache");
    else if (auto* scene = Platform::Scene::Current()) go = scene->CreateRoot("AssetCache");
    if (!go) {
        Platform::LogError("AssetCache needs a parent or a current scene");
        return nullptr;
    }
    auto* cache = go->AddComponent<AssetCache>();
    // An inactive parent delays Awake; the index must be there before the first request.
    if (!Instance) {
        // Setting Instance here also tells a delayed Awake that the index is already loaded.
        Instance = cache;
        cache->LoadDB();
    }
    return cache;
}

void AssetCache::Awake() {
    if (Instance && Instance.Get() != this) {
        Platform::LogWarning("a second AssetCache destroys itself");
        Platform::GameObject::Destroy(this);
        return;
    }
    // Loading again would clear items and lose the entries added since Create that are not yet in
    // the index file.
    if (Instance.Get() == this) return;  // already loaded by Create
    Instance = this;
    LoadDB();
}

// A waiting index write is done now, because the queued task does nothing once the cache is gone.
// A duplicate that Awake rejected has no write pending, so it does not replace the index with its
// own empty one.
void AssetCache::OnDestroy() {
    if (savePending_) SaveDB();
    for (uint64_t id : inFlight_) Platform::HttpClient::Instance().Cancel(id);
    inFlight_.clear();
    // The comparison keeps the running cache registered when it is a duplicate that goes away.
    if (Instance.Get() == this) Instance.Reset();
}

// --- names and places ---

std::string AssetCache::BuildLocalFileName(std::string_view url, std::string_view forceLocalName) {
    if (!forceLocalName.empty()) return std::string(forceLocalName);
    // For example "a/b.png?v=2" gives "b.png?v=2", and text without a slash is taken whole. A
    // trailing slash gives an empty name, which EnqueueResAndWait tests for before it looks for a
    // packaged file.
    size_t slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

std::string AssetCache::BuildCacheFileName(std::string_view key, std::string_view url,
                                           std::string_view forceLocalName) {
    std::string readable = SafeReadableName(BuildLocalFileName(url, forceLocalName));
    char hash[24];
    // A dash and 16 zero-padded hex digits plus the terminator take 18 of the 24 bytes. The hash
    // is of the key, not the URL, so two keys that share a URL still get separate files.
    std::snprintf(hash, sizeof hash, "-%016llx", static_cast<unsigned long long>(Fnv1a64(key)));
    // Before a short extension, so the file still says what it holds.
    size_t end = std::min(readable.find('?'), readable.size());
    // Looks for the last dot before the query. In "pic.png?v=1.2" the question mark is at 7, the
    // search starts at 6 and finds the dot at 3, so the hash goes in at 3 and the dot in the query
    // is ignored. The test for zero keeps end - 1 from wrapping around.
    size_t dot = readable.rfind('.', end == 0 ? 0 : end - 1);
    // An extension is one to eight ASCII-style alphanumerics after a dot that is not the first
    // character. "notes" and ".png" have none by this rule, so their hash goes to the end of the
    // name, or before the query. Testing dot > 0 first also keeps the unsigned subtractions from
    // wrapping.
    bool hasExtension = dot != std::string::npos && dot > 0 && end - dot - 1 >= 1 && end - dot - 1 <= 8 &&
                        std::all_of(readable.begin() + dot + 1, readable.begin() + end,
                                    [](unsigned char c) { return std::isalnum(c) != 0; });
    return readable.insert(hasExtension ? dot : end, hash);
}

std::filesystem::path AssetCache::CacheFolder() { return Platform::Paths::DataDir() / CACHE_FOLDER; }

std::filesystem::path AssetCache::BuildLocalPathForExisting(std::string_view fileName) {
    return CacheFolder() / std::filesystem::path(std::string(fileName));
}

bool AssetCache::IsFileExistingOnDisk(std::string_view fileName) {
    // Index entries are ours, but a name must never reach outside the folder all the same.
    auto path = Platform::JoinConfined(CacheFolder(), fileName);
    // The error_code overload makes a failed lookup count as "not there" instead of throwing. A
    // name that JoinConfined rejects gives false as well.
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

// --- the index ---

void AssetCache::LoadDB() {
    // Emptied first, so each early return below leaves an empty cache rather than old entries.
    items.clear();
    std::filesystem::path folder = CacheFolder();
    Platform::Paths::EnsureDir(folder);
    std::filesystem::path indexPath = folder / itemsDictFileName;
    // A process killed before its rename leaves a temp file; the index itself is whole.
    Platform::AtomicFile::RemoveStaleTemps(indexPath);
    auto bytes = Platform::ReadFileBytes(indexPath);
    if (!bytes) return;
    // Only the first line counts: older versions wrote over a longer index without truncating.
    std::string_view line(*bytes);
    if (size_t nl = line.find('\n'); nl != std::string_view::npos) line = line.substr(0, nl);
    // With exceptions turned off, bad text yields a discarded value, which the next check catches.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Platform::LogWarning("cache index unreadable; starting with an empty cache");
        return;
    }
    // Entries are collected on the side and moved in only when all of them are good, so a
    // malformed one cannot leave a half-filled index.
    std::map<std::string, LocalAsset> loaded;
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto entry = LocalAsset::FromJson(it.value());
        if (!entry) {
            Platform::LogWarning("cache index has a malformed entry; starting with an empty cache");
            return;
        }
        loaded.emplace(it.key(), std::move(*entry));
    }
    items = std::move(loaded);
}

void AssetCache::RequestSave() {
    // The flag stays up until SaveDB or ClearAllCache lowers it, so further requests meanwhile add
    // no second task to the queue.
    if (savePending_) return;
    savePending_ = true;
    // Downloads that finish in the same frame share one index write (each write is flushed
    // to disk, which costs more than the transfer on loopback).
    Platform::Handle<AssetCache> self(this);
    // The task looks at the flag again when it runs: CompleteIfDone may have written the index by
    // then, or ClearAllCache may have called the write off. The handle covers a cache destroyed in
    // between.
    Platform::MainThreadQueue::Instance().Post([self] {
        if (self && self->savePending_) self->SaveDB();
    });
}

bool AssetCache::SaveDB() {
    // Lowered before the write, so a failed write is not repeated by itself. The entries remain in
    // items, and the next save writes the whole map again.
    savePending_ = false;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // The dump below is compact and JSON escapes line breaks inside strings, so the whole index
    // fits on the one line that LoadDB reads.
    for (const auto& [key, entry] : items) j[key] = entry.ToJson();
    // Keys come from URLs; a stray byte is replaced rather than losing the whole index.
    std::string text = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::filesystem::path folder = CacheFolder();
    Platform::Paths::EnsureDir(folder);
    // Written to a temp file and renamed over the old one, so a crash mid-write keeps the cache.
    if (!Platform::AtomicFile::Write(folder / itemsDictFileName, text)) {
        Platform::LogError("cache index could not be written");
        return false;
    }
    return true;
}

// Returns a copy, which stays valid when the index changes, and does not consider the entry's age.
std::optional<LocalAsset> AssetCache::GetValue(const std::string& key) const {
    auto it = items.find(key);
    if (it == items.end()) return std::nullopt;
    return it->second;
}

bool AssetCache::HasUpdatedValue(const std::string& key) const {
    auto it = items.find(key);
    if (it == items.end()) return false;
    const LocalAsset& a = it->second;
    if (a.isAsStreamingAsset || !a.isExpirable) return true;
    // Fractions of an hour count: 23 h 30 min is 23.5 and still fresh, exactly 24 h is stale. If
    // the clock was set back the age is negative and the entry counts as fresh. Whether the file
    // still exists is not asked here.
    std::chrono::duration<double, std::ratio<3600>> age = Now() - a.timeCreated;
    return age.count() < EXPIRY_HOURS;
}

// --- batches ---

void AssetCache::EnqueueOneResAndWait(const std::string& key, const std::string& srcUrl, FinishEvent finishEvent,
                                      bool isExpirable, const std::string& forceLocalFileName) {
    Asset a;
    a.srcUrl = srcUrl;
    a.timeCreated = Now();
    a.isExpirable = isExpirable;
    a.forceLocalFileName = forceLocalFileName;
    // A batch of one, so it shares the skipping, counting and finishing rules of larger batches.
    EnqueueResAndWait({{key, std::move(a)}}, std::move(finishEvent), nullptr);
}

void AssetCache::EnqueueResAndWait(const std::map<std::string, Asset>& files, FinishEvent finishEvent,
                                   ProgressEvent progressEvent) {
    const int batchId = ++globalSetCnt;
    // References into a std::map survive later insertions, so set stays usable while the loop
    // runs.
    ActionSet& set = actionDict[batchId];
    set.finishEvent = std::move(finishEvent);
    set.progressEvent = std::move(progressEvent);

    for (const auto& [key, asset] : files) {
        const std::string readableName = BuildLocalFileName(asset.srcUrl, asset.forceLocalFileName);
        const std::string fileName = BuildCacheFileName(key, asset.srcUrl, asset.forceLocalFileName);
        if (HasUpdatedValue(key)) {
            const LocalAsset& entry = items.at(key);
            // A fresh entry is enough only if its file is there under the name this request would
            // produce. When the URL's last segment changes, the stored name no longer matches and
            // the file is fetched anew.
            if (!entry.isAsStreamingAsset && entry.fileName == fileName && IsFileExistingOnDisk(fileName)) continue;
        }
        Platform::LogInfo("File name at AssetCache.EnqueueResAndWait is: " + fileName + " for key: " + key);

        bool packaged = !readableName.empty() && Platform::StreamingAssets::Exists(readableName);
        // A packaged file is counted in neither count nor allCnt, so progress totals cover
        // downloads alone. Of three files with one packaged, the total reported is 2.
        if (packaged) {
            if (!HasUpdatedValue(key)) {
                LocalAsset entry;
                entry.fileName = readableName;
                entry.timeCreated = Now();
                // A packaged entry does not age, and HasUpdatedValue treats it as fresh whatever
                // its time.
                entry.isExpirable = false;
                entry.isAsStreamingAsset = true;
                // Reaches the index file with the next successful download.
                items[key] = entry;
            }
            continue;
        }
        // Only logged: the file is still counted and requested like the others. The test comes
        // after the packaged lookup, so an empty URL with a forced name can be served from the
        // package.
        if (asset.srcUrl.empty()) {
            Platform::LogError("error -> not existing image: " + key);
            Platform::LogError("ZERO resource: " + key);
        }
        // count falls as downloads finish and ends the batch at zero, while allCnt keeps the total
        // for progress reports.
        ++set.count;
        ++set.allCnt;
        LoadResourceRemote(batchId, key, asset.srcUrl, fileName, asset.isExpirable);
    }

    // Downloads only answer through the main-thread queue, so the set is still ours here.
    ActionSet& now = actionDict.at(batchId);
    // The opening report is made even when the total is 0. The function is copied so that it
    // outlives its set should the callback cause the set to be erased, and the step after it looks
    // the batch up by id again for the same reason.
    if (now.progressEvent) {
        auto progress = now.progressEvent;
        progress("", 0, now.allCnt);
    }
    CompleteIfDone(batchId);
}

void AssetCache::LoadResourceRemote(int batchId, const std::string& key, const std::string& url,
                                    const std::string& fileName, bool isExpirable) {
    Platform::LogInfo("LoadResourceRemote -> " + fileName);
    Platform::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.bodyKind = DownloadKind(fileName);
    request.lowSpeedBytesPerSecond = downloadLowSpeedBytesPerSecond;
    request.lowSpeedSeconds = downloadLowSpeedSeconds;
    request.timeoutMs = downloadTimeoutMs;
    // The answer can come after the cache is destroyed, so the callback holds a handle and tests
    // it. The strings are captured by value because the references passed in do not last that
    // long.
    Platform::Handle<AssetCache> self(this);
    uint64_t id = Platform::HttpClient::Instance().Send(
        std::move(request), [self, batchId, key, url, fileName, isExpirable](const Platform::HttpResponse& r) {
            if (!self) return;
            // Removed before the response is handled, so that OnDestroy cancels only requests
            // still open.
            self->inFlight_.erase(r.requestId);
            self->OnDownloaded(batchId, key, url, fileName, isExpirable, r);
        });
    if (id != 0) inFlight_.insert(id);
}

void AssetCache::OnDownloaded(int batchId, const std::string& key, const std::string& url, const std::string& fileName,
                              bool isExpirable, const Platform::HttpResponse& response) {
    // A failed refresh touches neither items nor the stored file, so an older copy under the key
    // can still be served.
    if (!response.IsSuccess()) {
        Platform::LogError("Error loading url: " + url +
                           (response.transportError ? " (" + response.errorMessage + ")"
                                                    : " (HTTP " + std::to_string(response.status) + ")"));
        FailOne(batchId);
        return;
    }

    if (DownloadKind(fileName) == Platform::HttpRequest::BodyKind::Picture) {
        StorePicture(batchId, key, url, fileName, isExpirable, response.body);
        return;
    }
    Store(batchId, key, url, fileName, isExpirable, response.body);
}

void AssetCache::StorePicture(int batchId, const std::string& key, const std::string& url, const std::string& fileName,
                              bool isExpirable, std::string body) {
    // This view points into body, so it is used only before body is moved away below.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    // The check works on the encoded bytes and comes before decoding, so a refused picture never
    // reaches the decoder. A returned value is the reason for the refusal.
    if (auto refused = Platform::ImageCodec::CheckSize(bytes)) {
        Platform::LogError("picture of key " + key + " from " + url + " refused: " + *refused);
        FailOne(batchId);
        return;
    }
    Platform::Handle<AssetCache> self(this);
    // Shared with the callback, which keeps the bytes alive until decoding ends and then passes
    // them on to Store.
    auto kept = std::make_shared<std::string>(std::move(body));
    Platform::ImageDecoder::Instance().Decode(
        *kept, [self, batchId, key, url, fileName, isExpirable, kept](std::optional<Platform::Bitmap> bitmap,
                                                                      const std::string& error) {
            if (!self) return;
            if (!bitmap) {
                Platform::LogError("picture of key " + key + " from " + url + " cannot be decoded: " + error);
                self->FailOne(batchId);
                return;
            }
            // Checked whole; what stays in memory is the file's bytes, decoded again when the
            // picture is first drawn (most of a chapter's pictures are not shown for minutes).
            bitmap.reset();
            // Without a texture only the sprite in memory is missing; the file is stored all the
            // same and LoadSprite can build one from it later. The sprite is set before Store so
            // that the batch's callbacks already find it.
            if (auto texture = Platform::EncodedPicture::MakeTexture(*kept))
                self->sprites[key] =
                    SpriteElement{Platform::Sprite::Create(std::move(texture), 100.f, {0.5f, 0.5f}), Now()};
            self->Store(batchId, key, url, fileName, isExpirable, *kept);
        });
}

void AssetCache::Store(int batchId, const std::string& key, const std::string& url, const std::string& fileName,
                       bool isExpirable, const std::string& body) {
    // The write is attempted even when space is low; the message ends the game anyway.
    Platform::DiskSpaceWatch::CheckDiskIfLow();
    std::filesystem::path folder = CacheFolder();
    Platform::Paths::EnsureDir(folder);
    // Atomic as well: a half-written picture must never pass for a cached one.
    if (!Platform::AtomicFile::Write(folder / fileName, body)) {
        // Recording it would serve a file that is not there; the caller gets false and can retry.
        Platform::LogError("Error writing downloaded file " + fileName + " for key: " + key);
        Platform::DiskSpaceWatch::ShowDiskFullErrorMessage();
        FailOne(batchId);
        return;
    }

    // The progress callback runs before the entry is recorded below, so GetValue called from it
    // still shows the key's previous state.
    auto it = actionDict.find(batchId);
    if (it != actionDict.end()) {
        it->second.Consume();
        if (it->second.progressEvent) {
            auto progress = it->second.progressEvent;
            progress(url, it->second.progressCnt, it->second.allCnt);
        }
    }

    LocalAsset entry;
    entry.fileName = fileName;
    // Expiry counts from the end of the download, not from the time the request was built.
    entry.timeCreated = Now();
    entry.isExpirable = isExpirable;
    entry.isAsStreamingAsset = false;
    items[key] = entry;
    // Must come before CompleteIfDone, which writes the index only if a save is pending and does
    // so ahead of the finish callback.
    RequestSave();
    CompleteIfDone(batchId);
}

void AssetCache::FailOne(int batchId) {
    auto it = actionDict.find(batchId);
    if (it == actionDict.end()) return;
    // A failure counts as finished but sends no progress report. If the second of three downloads
    // fails, the listener hears 1 of 3 and then 3 of 3, and the finish callback gets false. The
    // other downloads carry on.
    it->second.Consume();
    ++it->second.errorCount;
    CompleteIfDone(batchId);
}

// Runs after each finished download and once at the end of EnqueueResAndWait. An unknown id is
// ignored, so a batch that is already closed cannot finish twice.
void AssetCache::CompleteIfDone(int batchId) {
    auto it = actionDict.find(batchId);
    if (it == actionDict.end() || it->second.count > 0) return;
    // What the batch fetched is on disk before anyone hears it is done.
    if (savePending_) SaveDB();
    // Out of the map before the call: the callback may start the next batch.
    auto finish = std::move(it->second.finishEvent);
    // Read before the erase, which makes the iterator invalid.
    bool ok = it->second.errorCount == 0;
    actionDict.erase(it);
    if (finish) finish(ok);
}

// --- serving files ---

std::optional<std::string> AssetCache::ReadEntryBytes(const std::string& key, const LocalAsset& entry) const {
    // An empty packaged file is treated as unreadable and reported here. For a file in the cache
    // folder the result goes back without a report of its own, and an empty one is not singled
    // out.
    if (entry.isAsStreamingAsset) {
        auto bytes = Platform::StreamingAssets::ReadBytes(entry.fileName);
        if (!bytes || bytes->empty()) {
            std::string msg = "Streaming Asset returned null for key: " + key + " fileName=" + entry.fileName;
            if (errorReporter) errorReporter(msg);
            else Platform::LogError(msg);
            return std::nullopt;
        }
        return bytes;
    }
    auto path = Platform::JoinConfined(CacheFolder(), entry.fileName);
    if (!path) return std::nullopt;
    return Platform::ReadFileBytes(*path);
}

// Decodes on the calling thread and does not keep the result. The entry's age is not checked, so a
// stale file is served until a new download replaces it.
Platform::TexturePtr AssetCache::LoadImage(const std::string& key) {
    auto it = items.find(key);
    if (it == items.end()) return nullptr;
    auto bytes = ReadEntryBytes(key, it->second);
    if (!bytes) return nullptr;
    std::string error;
    auto bitmap = Platform::ImageCodec::Decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), &error);
    if (!bitmap) {
        Platform::LogError("cached file of key " + key + " is not a picture: " + error);
        return nullptr;
    }
    return Platform::Texture::FromImage(std::move(*bitmap));
}

Platform::TexturePtr AssetCache::LoadLazyTexture(const std::string& key) {
    auto it = items.find(key);
    if (it == items.end()) return nullptr;
    auto bytes = ReadEntryBytes(key, it->second);
    if (!bytes) return nullptr;
    std::string error;
    // The texture takes over the bytes, so no second copy of the file is made here.
    auto texture = Platform::EncodedPicture::MakeTexture(std::move(*bytes), &error);
    if (!texture) Platform::LogError("cached file of key " + key + " is not a picture: " + error);
    return texture;
}

Platform::SpritePtr AssetCache::LoadSprite(const std::string& key) {
    // Sprites unasked for too long go first (decoded at download, perhaps never shown),
    // so an old one is never handed out for a file that has gone since.
    ClearOldSprites();
    if (auto it = sprites.find(key); it != sprites.end()) {
        // Each request restarts the keeping time: a sprite asked for at 10:00 and again at 10:04
        // stays until 10:09.
        it->second.dt = Now();
        // Copied out before the sweep, which may erase map entries and would leave the iterator
        // dangling.
        Platform::SpritePtr sprite = it->second.sprite;
        ClearOldSprites();
        return sprite;
    }
    Platform::SpritePtr sprite;
    // A failure is not remembered, so the next request for the key tries the file again.
    if (auto texture = LoadLazyTexture(key)) {
        sprite = Platform::Sprite::Create(std::move(texture), 100.f, {0.5f, 0.5f});
        sprites[key] = SpriteElement{sprite, Now()};
    }
    ClearOldSprites();
    return sprite;
}

void AssetCache::ClearOldSprites() {
    // Only older times are dropped, so a sprite last asked for exactly five minutes ago stays.
    const DateTime threshold = Now() - std::chrono::minutes(SPRITE_KEEP_MINUTES);
    // Only the cache's own reference goes; a picture on screen keeps its sprite alive.
    std::erase_if(sprites, [&](const auto& kv) { return kv.second.dt < threshold; });
}

std::optional<std::map<std::string, std::string>> AssetCache::GetDictionaryForJSON(const std::string& key) {
    auto it = items.find(key);
    if (it == items.end()) return std::nullopt;
    auto bytes = ReadEntryBytes(key, it->second);
    if (!bytes) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(StripBom(std::move(*bytes)), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    std::map<std::string, std::string> out;
    for (auto m = j.begin(); m != j.end(); ++m) {
        const auto& v = m.value();
        // For {"a":"x","b":null,"c":1.5,"d":true} the values are "x", an empty string, "1.5" and
        // "true". Strings are taken with get because dump would put quotes around them. One nested
        // object or array rejects the whole file.
        if (v.is_string()) out[m.key()] = v.get<std::string>();
        else if (v.is_null()) out[m.key()] = "";
        else if (v.is_primitive()) out[m.key()] = v.dump();
        else return std::nullopt;
    }
    return out;
}

void AssetCache::PlayAudio(const std::string& key) {
    auto it = items.find(key);
    if (it == items.end()) return;
    const LocalAsset& entry = it->second;
    std::shared_ptr<Platform::AudioClip> clip;
    if (entry.isAsStreamingAsset) {
        if (auto bytes = ReadEntryBytes(key, entry)) clip = Platform::AudioClip::LoadFromBytes(*bytes, entry.fileName);
    } else {
        // Only the part after the last slash is looked up, so the sound is expected directly in
        // the cache folder.
        std::string_view name(entry.fileName);
        if (size_t slash = name.rfind('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
        auto path = Platform::JoinConfined(CacheFolder(), name);
        std::error_code ec;
        if (path && std::filesystem::is_regular_file(*path, ec)) clip = Platform::AudioClip::LoadFromFile(*path);
        else Platform::LogError("sound of key " + key + " is not in the cache folder");
    }
    if (!clip) {
        Platform::LogError("sound of key " + key + " could not be decoded");
        return;
    }
    // An installed player takes the clip over, and the cache object then needs no audio source.
    if (playExtraSoundClip) {
        playExtraSoundClip(std::move(clip));
        return;
    }
    // The source is added with the first sound and found again for later ones.
    auto* source = gameObject()->GetComponent<Platform::AudioSource>();
    if (!source) source = gameObject()->AddComponent<Platform::AudioSource>();
    source->PlayOneShot(std::move(clip));
}

// --- removal ---

void AssetCache::DeleteAsset(const std::string& key) {
    auto it = items.find(key);
    // A packaged entry normally stops here, because its file is not in the cache folder, and so it
    // keeps its place in the index.
    if (it == items.end() || !IsFileExistingOnDisk(it->second.fileName)) return;
    std::error_code ec;
    // Dereferenced without a test because IsFileExistingOnDisk has just joined the same folder and
    // name successfully.
    std::filesystem::remove(*Platform::JoinConfined(CacheFolder(), it->second.fileName), ec);
    items.erase(it);
}

void AssetCache::ClearAllCache() {
    std::error_code ec;
    std::filesystem::path folder = CacheFolder();
    // The paths are collected first, since the standard leaves open what a directory iterator
    // shows when entries are deleted during the walk. A missing folder sets ec and gives an empty
    // list.
    std::vector<std::filesystem::path> entries;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        entries.push_back(it->path());
    for (const auto& p : entries) {
        // Each path has its own error code, so one file that cannot be deleted does not stop the
        // rest.
        std::error_code rmEc;
        std::filesystem::remove_all(p, rmEc);
        if (rmEc) Platform::LogError("cannot delete cached file " + p.string() + ": " + rmEc.message());
    }
    // Running batches are not cancelled: a download that finishes later is stored and recorded
    // again. Lowering the flag below makes an index write that is already queued do nothing.
    items.clear();
    sprites.clear();
    // The index stays gone until the next successful download.
    savePending_ = false;
}

}  // namespace Quillora::Helpers
