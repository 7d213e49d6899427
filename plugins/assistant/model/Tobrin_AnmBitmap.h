#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "plugins/assistant/model/DibData.h"
#include "plugins/assistant/model/PatternFile.h"

class IdleChoice;

// One animation pattern: its strip of 96 x 96 cells and what the pattern file said of it.
class AnimPattern : public DibData {
public:
    PatternSpec spec;

    // 1 when every cell of the frame list lies inside the strip.
    int CellsInside() const;
};

// Where the animation draws: the window's device context with the character's palette.
class AnimationCanvas {
public:
    virtual ~AnimationCanvas() = default;
    // Selects and realizes the palette; 0 when there is none, and nothing is drawn.
    virtual int PreparePalette() = 0;
    // Draws the 96 x 96 cell of strip whose top-left corner is (sourceX, sourceY) at (0, 0).
    virtual void DrawCell(const DibData& strip, int sourceX, int sourceY) = 0;
};

// Loads a pattern's strip; the system's reads the ".bmp" file, a fuzz target or test stubs it.
class StripLoader {
public:
    virtual ~StripLoader() = default;
    virtual int Load(const char* path, DibData* strip) = 0;
};

// The animation of one character: the patterns of its pattern file, each a strip with a frame
// list, and the frame to draw next. The assistant's state says which pattern plays. A
// character change loads the new character into a staged set first and swaps it in only when
// everything loaded, so at most two characters are held at a time.
class Tobrin_AnmBitmap {
public:
    enum { kLive = 0, kStaged = 1 };

    // The idle choice is shared by every animation of the process, unless a test gives its own.
    explicit Tobrin_AnmBitmap(IdleChoice& idleChoice);
    Tobrin_AnmBitmap();
    ~Tobrin_AnmBitmap();

    Tobrin_AnmBitmap(const Tobrin_AnmBitmap&) = delete;
    Tobrin_AnmBitmap& operator=(const Tobrin_AnmBitmap&) = delete;

    // Reads the pattern file of character 0 to 2 into the set; 1, or 0 (logged) with the set
    // left empty.
    int LoadPatterns(int character, int set);
    // The same from a pattern text with the strips from loader.
    int LoadPatternText(const char* text, size_t length, int set, StripLoader& loader);
    // The staged set becomes the live one; the frame index starts again.
    void CommitStaged();

    // Draws the next frame of the pattern for the assistant state; the new frame index, or 0
    // when nothing was drawn (and when a pattern without loop-back played its last frame).
    int DrawNext(AnimationCanvas* canvas, int state);
    void Rewind() { frameIndex_ = 0; }

    int GetFrameIndex() const { return frameIndex_; }
    int GetPatternCount(int set) const;
    int GetIdleCount(int set) const;
    // The first live strip, whose colour table all of the character's strips are drawn with;
    // null without live patterns.
    const DibData* GetPaletteStrip() const;
    // The pattern that plays in a state, or null (the idle state's is the one chosen last).
    const AnimPattern* PatternForState(int state) const;
    // The bytes a set holds on the heap (strips and frame lists).
    size_t GetHeldBytes(int set) const;

    // The pattern file of a character, relative to the current folder; null outside 0 to 2.
    static const char* PatternPath(int character);

private:
    typedef std::vector<std::unique_ptr<AnimPattern>> PatternSet;

    void Empty(int set);
    int KindForState(int state) const;

    IdleChoice& idleChoice_;
    int frameIndex_ = 0;
    PatternSet sets_[2];
    int idleCounts_[2] = {0, 0};
};
