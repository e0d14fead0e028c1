#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Quillora::GamePlay {

// One entry of the reader's history: a line shown (with its speaker; none for narration), an
// answer the player chose, or a text the player typed.
struct HistoryEntry {
    enum class Kind { Line, Choice, Typed };
    Kind kind = Kind::Line;
    std::string speaker;
    std::string text;

    bool operator==(const HistoryEntry&) const = default;
};

// The lines of the chapter in play so far, kept in the data folder (one file per player and
// chapter, one JSON object a line, appended as the chapter goes) so that a resumed chapter still
// shows what came before. The file is removed when the chapter ends or is restarted. A torn last
// line (a crash while appending) is skipped when read back. Earlier versions kept one file per
// chapter for whoever played; such a file is taken over by the first player who opens it.
class ChapterHistory {
public:
    // Default folder: <data folder>/history.
    ChapterHistory();
    explicit ChapterHistory(std::filesystem::path folder);

    // Makes the player's `chapterId` current and reads what was kept of it.
    void Open(int playerId, int chapterId);
    int ChapterId() const { return chapterId_; }
    int PlayerId() const { return playerId_; }

    // A line as it appears. The first line after Open that repeats the last kept entry is the
    // resumed step shown again, and is not kept twice.
    void AddLine(const std::string& speaker, const std::string& text);
    void AddChoice(const std::string& text);
    void AddTyped(const std::string& text);

    // Forgets the current chapter's lines, in memory and on disk.
    void Forget();
    // Removes what is kept of the player's `chapterId` under the default folder (a restart from
    // the chapter list).
    static void Remove(int playerId, int chapterId);

    const std::vector<HistoryEntry>& Entries() const { return entries_; }
    std::filesystem::path File() const { return FileFor(folder_, playerId_, chapterId_); }
    static std::filesystem::path FileFor(const std::filesystem::path& folder, int playerId, int chapterId);
    // Where one file per chapter was kept before histories were per player.
    static std::filesystem::path SharedFileFor(const std::filesystem::path& folder, int chapterId);
    static std::filesystem::path DefaultFolder();

private:
    void Add(HistoryEntry entry);

    std::filesystem::path folder_;
    int playerId_ = 0;
    int chapterId_ = -1;
    bool resumed_ = false;
    std::vector<HistoryEntry> entries_;
};

}  // namespace Quillora::GamePlay
