/*
 * Loads a character's animation patterns with their strips and draws them cell by cell. A load
 * goes from the file through PatternFile::Parse to one owned AnimPattern per entry, in the live or
 * the staged set. CommitStaged makes the staged set live, so a new character can be loaded
 * completely before the old one goes. DrawNext uses the live set: the state gives a kind, the kind
 * a pattern, and frameIndex_ the cell. Pointers handed out to live patterns last only until that
 * set is emptied or replaced.
 */
#include "plugins/assistant/model/Tobrin_AnmBitmap.h"

#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/model/AssistantStates.h"
#include "plugins/assistant/model/HelpTextFile.h"
#include "plugins/assistant/model/IdleChoice.h"

namespace {

const char kModule[] = "Tobrin_AnmBitmap";

class FileStripLoader : public StripLoader {
public:
    int Load(const char* path, DibData* strip) override { return strip->Load(path); }
};

// The pattern kind each assistant state plays, by AssistantState; 0 plays nothing.
const int kKindOfState[14] = {
    0,
    kPatternIntroduction,  // kFirstStart
    kPatternIntroduction,  // 2, never entered
    kPatternIdle,          // kIdle: one of the idle patterns, chosen
    kPatternTalking,       // kChatter
    kPatternIntroduction,  // kIntroduction
    kPatternTalking,       // kLevelQuestion
    kPatternToBeginner,    // kToBeginner
    kPatternToExpert,      // kToExpert
    kPatternTalking,       // kVersion
    kPatternTalking,       // kCharacterChoice
    kPatternSignboard,     // kSignboard
    kPatternBoard,         // kBoard
    kPatternSignboard,     // kMenu
};

}  // namespace

// Checks the listed cells against the loaded strip, whose size the pattern text does not tell.
// Cell 13 at 5 per row is column 3, row 2, so with 96-pixel cells the strip must be at least 384
// wide and 288 high. Dividing by framesPerRow relies on the parser having refused 0.
int AnimPattern::CellsInside() const
{
    int width = 0;
    int height = 0;
    if (!GetSize(&width, &height)) {
        return 0;
    }
    for (int cell : spec.frames) {
        const long long column = cell % spec.framesPerRow;
        const long long row = cell / spec.framesPerRow;
        if ((column + 1) * kCellSide > width || (row + 1) * kCellSide > height) {
            return 0;
        }
    }
    return 1;
}

Tobrin_AnmBitmap::Tobrin_AnmBitmap(IdleChoice& idleChoice) : idleChoice_(idleChoice) {}

// Animations built this way share one idle choice; the other constructor lets a caller supply its
// own.
Tobrin_AnmBitmap::Tobrin_AnmBitmap() : idleChoice_(IdleChoice::Shared()) {}

Tobrin_AnmBitmap::~Tobrin_AnmBitmap() = default;

const char* Tobrin_AnmBitmap::PatternPath(int character)
{
    static const char* const kPaths[3] = {
        "help\\bitmap\\Nokri\\N_patarndata.dat",
        "help\\bitmap\\man\\m_patarndata.dat",
        "help\\bitmap\\woman\\w_patarndata.dat",
    };
    return character >= 0 && character <= 2 ? kPaths[character] : nullptr;
}

// The set must be checked by the caller, as it indexes the arrays directly.
void Tobrin_AnmBitmap::Empty(int set)
{
    sets_[set].clear();
    idleCounts_[set] = 0;
    if (set == kLive) {
        frameIndex_ = 0;
    }
}

int Tobrin_AnmBitmap::LoadPatterns(int character, int set)
{
    const char* path = PatternPath(character);
    if (path == nullptr || (set != kLive && set != kStaged)) {
        LogTobrin(kModule, 1);
        return 0;
    }
    HelpTextFile file;
    // A file that cannot be read leaves the set as it was, whereas a failure inside
    // LoadPatternText leaves it empty.
    if (!file.Read(path, kModule)) {
        return 0;
    }
    FileStripLoader loader;
    return LoadPatternText(file.Text(), file.Length(), set, loader);
}

int Tobrin_AnmBitmap::LoadPatternText(const char* text, size_t length, int set, StripLoader& loader)
{
    if (set != kLive && set != kStaged) {
        LogTobrin(kModule, 1);
        return 0;
    }
    Empty(set);
    std::vector<PatternSpec> specs;
    int idleCount = 0;
    int where = 0;
    const int parsed = PatternFile::Parse(text, length, &specs, &idleCount, &where);
    if (parsed != PatternFile::kOk) {
        // Steps 100 and up name the refused line, negative ones the broken pattern.
        LogTobrin(kModule, parsed == PatternFile::kBadLine ? 100 + where : parsed * 100 - where);
        return 0;
    }
    PatternSet& patterns = sets_[set];
    for (PatternSpec& spec : specs) {
        std::unique_ptr<AnimPattern> pattern(new AnimPattern);
        // The spec moves in before the load, because the loader takes the strip path from the
        // pattern itself.
        pattern->spec = std::move(spec);
        if (!loader.Load(pattern->spec.stripPath.c_str(), pattern.get()) ||
            !pattern->CellsInside()) {
            LogTobrin(kModule, 2);
            // Drops the patterns already loaded too, so a failed load leaves no partly filled set.
            Empty(set);
            return 0;
        }
        patterns.push_back(std::move(pattern));
    }
    idleCounts_[set] = idleCount;
    return 1;
}

void Tobrin_AnmBitmap::CommitStaged()
{
    sets_[kLive] = std::move(sets_[kStaged]);
    // The move alone does not state what is left in the source; clearing makes the staged set
    // empty for certain.
    sets_[kStaged].clear();
    idleCounts_[kLive] = idleCounts_[kStaged];
    idleCounts_[kStaged] = 0;
    // The old index counted within a frame list of the character just replaced.
    frameIndex_ = 0;
}

int Tobrin_AnmBitmap::GetPatternCount(int set) const
{
    return set == kLive || set == kStaged ? static_cast<int>(sets_[set].size()) : 0;
}

int Tobrin_AnmBitmap::GetIdleCount(int set) const
{
    return set == kLive || set == kStaged ? idleCounts_[set] : 0;
}

const DibData* Tobrin_AnmBitmap::GetPaletteStrip() const
{
    return sets_[kLive].empty() ? nullptr : sets_[kLive].front().get();
}

size_t Tobrin_AnmBitmap::GetHeldBytes(int set) const
{
    size_t bytes = 0;
    if (set != kLive && set != kStaged) {
        return 0;
    }
    for (const auto& pattern : sets_[set]) {
        bytes += sizeof(AnimPattern) + pattern->GetHeldBytes() +
                 pattern->spec.frames.capacity() * sizeof(int) + pattern->spec.stripPath.capacity();
    }
    return bytes;
}

int Tobrin_AnmBitmap::KindForState(int state) const
{
    return state >= AssistantState::kFirstStart && state <= AssistantState::kMenu
               ? kKindOfState[state]
               : 0;
}

const AnimPattern* Tobrin_AnmBitmap::PatternForState(int state) const
{
    const PatternSet& live = sets_[kLive];
    const int kind = KindForState(state);
    if (kind == 0 || live.empty()) {
        return nullptr;
    }
    if (state == AssistantState::kIdle) {
        const int chosen = idleChoice_.Current();
        // Idle patterns come first in the list, so the choice is also the index. The range test
        // turns away -1 and a choice made for a character with more idle patterns.
        return chosen >= 0 && chosen < idleCounts_[kLive] ? live[chosen].get() : nullptr;
    }
    // The first pattern of the kind in file order is taken; further ones of that kind are not
    // reached.
    for (const auto& pattern : live) {
        if (pattern->spec.kind == kind) {
            return pattern.get();
        }
    }
    return nullptr;
}

// Draws one cell and returns the index of the frame to draw next. The result is 0 when nothing was
// drawn and also when the list starts over.
int Tobrin_AnmBitmap::DrawNext(AnimationCanvas* canvas, int state)
{
    if (canvas == nullptr || sets_[kLive].empty() || !canvas->PreparePalette()) {
        return 0;
    }
    if (KindForState(state) == 0) {
        return 0;
    }
    // A choice that this character cannot play (made by another animation of the process,
    // or before a character change) is made again.
    if (state == 3 && (frameIndex_ == 0 || idleChoice_.Current() < 0 ||
                       idleChoice_.Current() >= idleCounts_[kLive])) {
        // Index 0 means a new round, and with it a new choice. A pattern with a loop-back index
        // does not come back to 0 by playing on, so it asks for no new one.
        idleChoice_.Choose(idleCounts_[kLive]);
    }
    const AnimPattern* pattern = PatternForState(state);
    if (pattern == nullptr) {
        return 0;
    }
    const std::vector<int>& frames = pattern->spec.frames;
    // The index is shared by the states: 7 left by a longer list starts a list of 5 frames over,
    // while an index still in range is played on from there.
    if (frameIndex_ < 0 || frameIndex_ >= static_cast<int>(frames.size())) {
        frameIndex_ = 0;
    }
    const int cell = frames[frameIndex_];
    const int framesPerRow = pattern->spec.framesPerRow;
    // % and * bind equally from the left, so the column is taken first and then scaled: with
    // 96-pixel cells, cell 13 at 5 per row starts at x 288, y 192.
    canvas->DrawCell(*pattern, cell % framesPerRow * DibData::kCellSide,
                     cell / framesPerRow * DibData::kCellSide);
    frameIndex_ = (frameIndex_ + 1) % static_cast<int>(frames.size());
    // With 4 frames and loop-back index 2 the indexes run 0, 1, 2, 3, 2, 3, so the first two
    // frames play once as a lead-in.
    if (frameIndex_ == 0 && pattern->spec.loopBack != 0) {
        frameIndex_ = pattern->spec.loopBack;
    }
    return frameIndex_;
}
