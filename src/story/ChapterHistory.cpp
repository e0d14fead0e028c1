/*
 * Keeps the open chapter's history in memory and mirrors it to a file with one JSON object per
 * line. Open chooses the player and chapter and loads what is stored; after that each added entry
 * goes to the list first and is then appended to the file. With a negative chapter id, entries
 * stay in memory only. File errors never stop play: at worst they are logged.
 */
#include "story/ChapterHistory.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/Paths.h"

namespace Quillora::GamePlay {

namespace {

const char* KindName(HistoryEntry::Kind k) {
    switch (k) {
        case HistoryEntry::Kind::Choice:
            return "choice";
        case HistoryEntry::Kind::Typed:
            return "typed";
        default:
            return "line";
    }
}

// Must mirror KindName, since these words are what the file holds. An unknown or missing kind
// reads as a plain line.
HistoryEntry::Kind KindFrom(const std::string& s) {
    if (s == "choice") return HistoryEntry::Kind::Choice;
    if (s == "typed") return HistoryEntry::Kind::Typed;
    return HistoryEntry::Kind::Line;
}

}  // namespace

ChapterHistory::ChapterHistory() : folder_(DefaultFolder()) {}
ChapterHistory::ChapterHistory(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path ChapterHistory::DefaultFolder() { return Platform::Paths::DataDir() / "history"; }

std::filesystem::path ChapterHistory::SharedFileFor(const std::filesystem::path& folder, int chapterId) {
    return folder / ("chapter-" + std::to_string(chapterId) + ".jsonl");
}

std::filesystem::path ChapterHistory::FileFor(const std::filesystem::path& folder, int playerId, int chapterId) {
    return folder / ("player-" + std::to_string(playerId)) / ("chapter-" + std::to_string(chapterId) + ".jsonl");
}

void ChapterHistory::Open(int playerId, int chapterId) {
    playerId_ = playerId;
    chapterId_ = chapterId;
    entries_.clear();
    // A file from before histories were per player is moved once into this player's folder, so
    // nothing read so far is lost and no other player inherits it later.
    std::error_code ec;
    const auto shared = SharedFileFor(folder_, chapterId);
    if (std::filesystem::exists(shared, ec) && !std::filesystem::exists(File(), ec)) {
        std::filesystem::create_directories(File().parent_path(), ec);
        std::filesystem::rename(shared, File(), ec);
        if (ec) Platform::LogWarning("the chapter's earlier history could not be moved: " + ec.message());
    }
    std::ifstream in(File());
    std::string line;
    while (std::getline(in, line)) {
        // Parsing without exceptions lets a damaged line, such as one cut short, be skipped while
        // the rest still loads.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) continue;
        HistoryEntry e;
        e.kind = KindFrom(j.value("kind", std::string()));
        e.speaker = j.value("speaker", std::string());
        e.text = j.value("text", std::string());
        entries_.push_back(std::move(e));
    }
    resumed_ = !entries_.empty();
}

void ChapterHistory::AddLine(const std::string& speaker, const std::string& text) {
    if (text.empty()) return;
    HistoryEntry e{HistoryEntry::Kind::Line, speaker, text};
    // Only the first non-empty line after loading is checked against the stored end. If the file
    // ends with a line "Hi" and the resumed chapter shows it again, that one is dropped; a second
    // "Hi" from the same speaker is kept.
    if (resumed_) {
        resumed_ = false;
        if (!entries_.empty() && entries_.back() == e) return;
    }
    Add(std::move(e));
}

void ChapterHistory::AddChoice(const std::string& text) { Add({HistoryEntry::Kind::Choice, {}, text}); }
void ChapterHistory::AddTyped(const std::string& text) { Add({HistoryEntry::Kind::Typed, {}, text}); }

void ChapterHistory::Add(HistoryEntry entry) {
    // Any choice or typed text also ends the resume check, so a line after it is added even if it
    // repeats the stored end.
    resumed_ = false;
    if (entry.text.empty()) return;
    entries_.push_back(entry);
    if (chapterId_ < 0 || !Platform::Paths::EnsureDir(File().parent_path())) return;
    nlohmann::json j = {{"kind", KindName(entry.kind)}, {"speaker", entry.speaker}, {"text", entry.text}};
    std::ofstream out(File(), std::ios::app);
    // Line breaks inside the text are escaped, which keeps one entry to one line for Open. Invalid
    // UTF-8 is replaced, because dump would otherwise throw.
    out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) Platform::LogWarning("the chapter's history could not be kept: " + File().string());
}

void ChapterHistory::Forget() {
    entries_.clear();
    resumed_ = false;
    if (chapterId_ < 0) return;
    std::error_code ec;
    std::filesystem::remove(File(), ec);
}

void ChapterHistory::Remove(int playerId, int chapterId) {
    std::error_code ec;
    std::filesystem::remove(FileFor(DefaultFolder(), playerId, chapterId), ec);
    // The shared file has to go too, or the next Open would move it into the player's folder and
    // bring the history back.
    std::filesystem::remove(SharedFileFor(DefaultFolder(), chapterId), ec);
}

}  // namespace Quillora::GamePlay
