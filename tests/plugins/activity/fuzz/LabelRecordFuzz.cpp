// Any bytes as a stored "LABELWND" entry: each whole 104-byte record is read without trust and
// fitted into a 1280 x 1024 desktop with a taskbar at its bottom; what comes out is a label a
// window can be made for.
#include "plugins/activity/model/LabelRecord.h"
#include "plugins/activity/model/LabelRules.h"

#include "support/FuzzSeeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LabelRecord record;
    record.key = ActivityKey::FromWords(20260301, 2, 7);
    record.left = 1070;
    record.top = 10;
    record.right = 1270;
    record.bottom = 110;
    record.font[28] = 'A';
    std::vector<uint8_t> bytes(2 * LabelRecord::kSize);
    record.Write(bytes.data());
    record.state = 1;
    record.Write(bytes.data() + LabelRecord::kSize);
    WriteTruncations("labels", bytes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const LabelRules::Box desktop{0, 0, 1280, 1024};
    const LabelRules::Box taskbar{0, 984, 1280, 1024};
    const LabelRules::Box area = LabelRules::WorkArea(desktop, &taskbar);
    for (size_t at = 0; at + LabelRecord::kSize <= size; at += LabelRecord::kSize) {
        // A copy of exactly one record, so that any read past it is caught.
        const std::vector<uint8_t> bytes(data + at, data + at + LabelRecord::kSize);
        const LabelRecord record = LabelRecord::Read(bytes.data());
        if (record.state < 1 || record.state > 3 || record.split < 0 || record.split > 1000 ||
            record.left > record.right || record.top > record.bottom ||
            record.font[LabelRecord::kFontSize - 1] != 0)
            std::abort();
        const LabelRules::Box box = LabelRules::FitIntoArea(
            LabelRules::Box{record.left, record.top, record.right, record.bottom}, area);
        if (box.left < area.left || box.right > area.right || box.top < area.top ||
            box.bottom > area.bottom || box.Width() < LabelRules::kMinWidth ||
            box.Height() < LabelRules::kMinHeight)
            std::abort();
        for (int32_t height : {box.Height(), 0, 24, 25, INT32_MAX}) {
            const int32_t split = LabelRules::SplitAfterResize(record.split, height);
            if (split < 0 || split > 1000) std::abort();
        }
    }
    return 0;
}
