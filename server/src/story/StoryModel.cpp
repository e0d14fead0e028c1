/*
 * Looks up chapters, steps and characters in a story by id, label or position. Results are
 * pointers into the story's own containers, or nullptr when nothing matches, so they must not be
 * kept across a change to those containers.
 */
#include "story/StoryModel.h"

namespace quillora::server::story {

const Chapter* Story::FindChapter(int id) const
{
    for (const auto& c : chapters)
        if (c.id == id)
            return &c;
    return nullptr;
}

const Chapter* Story::NextChapter(int id) const
{
    // With chapters 1, 2 and 5 in order and `next` at -1, chapter 2 leads to 5: the neighbour
    // counts, not the id plus one.
    for (size_t i = 0; i < chapters.size(); ++i) {
        if (chapters[i].id != id)
            continue;
        if (chapters[i].next == 0)
            return nullptr;
        if (chapters[i].next > 0)
            return FindChapter(chapters[i].next);
        return i + 1 < chapters.size() ? &chapters[i + 1] : nullptr;
    }
    return nullptr;
}

const Chapter* Story::PreviousChapter(int id) const
{
    for (size_t i = 0; i < chapters.size(); ++i)
        if (chapters[i].id == id)
            return i == 0 ? nullptr : &chapters[i - 1];
    return nullptr;
}

bool Chapter::Visible(int step) const
{
    if (step < 0 || static_cast<size_t>(step) >= steps.size())
        return false;
    auto k = steps[static_cast<size_t>(step)].kind;
    return k != StepKind::Set && k != StepKind::Branch;
}

const Step* Chapter::FindByLabel(const std::string& label) const
{
    // The index is used without a range check, so `labels` must be kept in line with `steps`.
    auto it = labels.find(label);
    return it == labels.end() ? nullptr : &steps[static_cast<size_t>(it->second)];
}

const Character* Story::FindCharacterByNpc(int npcId) const
{
    for (const auto& [id, c] : characters)
        if (c.npcId == npcId)
            return &c;
    return nullptr;
}

} // namespace quillora::server::story
