// libFuzzer target of the pattern file reader with the strips stubbed: any text either loads
// patterns whose every frame lies inside its strip, or is refused; frames of every state then
// play without reading outside a list or a strip.
#include "plugins/assistant/model/IdleChoice.h"
#include "plugins/assistant/model/Tobrin_AnmBitmap.h"
#include "plugins/assistant/pages/PageTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

// Every strip is four cells by two, whatever its path.
class StubStrips : public StripLoader {
public:
    StubStrips() : file_(MakeBmp(384, 192, 8)) {}
    int Load(const char* path, DibData* strip) override
    {
        Check(path != nullptr && strlen(path) > 0);
        return strip->Decode(file_.data(), file_.size());
    }

private:
    std::vector<unsigned char> file_;
};

class FixedClock : public IdleClock {
public:
    int64_t Seconds() override { return 12345; }
};

// Checks each cell it is asked to draw against the strip.
class CheckingCanvas : public AnimationCanvas {
public:
    int PreparePalette() override { return 1; }
    void DrawCell(const DibData& strip, int x, int y) override
    {
        int width = 0;
        int height = 0;
        Check(strip.GetSize(&width, &height) == 1);
        Check(x >= 0 && y >= 0 && x + DibData::kCellSide <= width &&
              y + DibData::kCellSide <= height);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static StubStrips strips;
    FixedClock clock;
    CongruentialGenerator generator;
    IdleChoice choice(clock, generator);
    Tobrin_AnmBitmap animation(choice);
    const int loaded = animation.LoadPatternText(reinterpret_cast<const char*>(data), size,
                                                 Tobrin_AnmBitmap::kLive, strips);
    Check(loaded == (animation.GetPatternCount(Tobrin_AnmBitmap::kLive) > 0));
    if (!loaded) return 0;
    Check(animation.GetIdleCount(Tobrin_AnmBitmap::kLive) >= 1);
    CheckingCanvas canvas;
    for (int state = 0; state <= 15; ++state) {
        for (int frame = 0; frame < 40; ++frame) {
            const int index = animation.DrawNext(&canvas, state);
            const AnimPattern* pattern = animation.PatternForState(state);
            Check(index >= 0);
            if (pattern != nullptr) Check(index < static_cast<int>(pattern->spec.frames.size()));
        }
        animation.Rewind();
    }
    return 0;
}
