/*
 * Gives steps names that survive edits elsewhere and finds a step again from a stored name. Assign
 * must have run on a chapter before Find, which searches the table Assign fills and reads the
 * names it sets. Since progress is stored under these names, changing how they are built makes
 * stored ones miss and sends players back along their trail.
 */
#include "story/StepNames.h"

#include <cstdint>
#include <cstdio>

namespace quillora::server::story {

namespace {
std::string Digest(const std::string& s)
{
    // This is 32-bit FNV-1a; unsigned char keeps bytes above 127 from being sign-extended, which
    // would make digests differ between platforms.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", h);
    return buf;
}

std::string BaseName(const Step& s)
{
    const std::string en = util::LocalText::FALLBACK_LANGUAGE;
    switch (s.kind) {
    case StepKind::Narrative:
        return "narrate-" + Digest(s.text.Get(en));
    case StepKind::Npc:
        return s.speaker + "-" + Digest(s.text.Get(en));
    case StepKind::Me:
        return "me-" + Digest(s.text.Get(en));
    case StepKind::Thought:
        return "think-" + Digest(s.text.Get(en));
    case StepKind::Choice: {
        // The line breaks keep the options 'ab', 'c' apart from 'a', 'bc'.
        std::string all;
        for (const auto& o : s.options)
            all += o.text.Get(en) + "\n";
        return "choice-" + Digest(all);
    }
    case StepKind::Input:
        return "input-" + s.inputVariable;
    case StepKind::End:
        return "end";
    case StepKind::Set:
        return "set-" + s.effect.variable;
    case StepKind::Branch:
        return "if-" + s.branchLabel;
    }
    return "step";
}
} // namespace

void StepNames::Assign(Chapter& chapter)
{
    chapter.stepByName.clear();
    for (auto& s : chapter.steps) {
        // The '@' keeps a label 'end' apart from the generated name 'end'. Three equal bases
        // become 'end', 'end-2' and 'end-3', in step order.
        std::string base = s.labels.empty() ? BaseName(s) : "@" + s.labels.front();
        std::string name = base;
        for (int n = 2; chapter.stepByName.count(name); ++n)
            name = base + "-" + std::to_string(n);
        s.name = name;
        chapter.stepByName[name] = s.index;
    }
}

StepNames::Resume StepNames::Find(const Chapter& chapter, const std::string& name, const std::vector<std::string>& trail, int legacyIndex)
{
    Resume r;
    auto visible = [&](const std::string& n) {
        auto it = chapter.stepByName.find(n);
        return it != chapter.stepByName.end() && chapter.Visible(it->second) ? it->second : -1;
    };
    if (name.empty()) {
        if (chapter.Visible(legacyIndex)) {
            r.step = legacyIndex;
            r.via = chapter.steps[static_cast<size_t>(legacyIndex)].name;
            return r;
        }
        // A player at index 0 already stands where the fallback leads, so nothing has moved.
        r.moved = legacyIndex != 0;
        r.step = 0;
        return r;
    }
    if (int i = visible(name); i >= 0) {
        r.step = i;
        r.via = name;
        return r;
    }
    r.moved = true;
    for (const auto& t : trail)
        if (int i = visible(t); i >= 0) {
            r.step = i;
            r.via = t;
            return r;
        }
    r.step = 0;
    return r;
}

} // namespace quillora::server::story
