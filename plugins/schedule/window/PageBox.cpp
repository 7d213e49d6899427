#include "plugins/schedule/window/PageBox.h"

#include "foundation/GdiOwners.h"
#include "foundation/GdiSelection.h"
#include "foundation/ShiftJisCut.h"
#include "plugins/shared/tabtext/TabTextDrawer.h"

#include <cstdlib>

namespace {

const UINT kLabelFlags = DT_WORDBREAK | DT_NOPREFIX;

}  // namespace

// The label in the box font no taller than the box, only in a box wider than two of the font's
// widest characters; leading line breaks skipped, at most 129 bytes, word-wrapped, and centred
// both ways when it needs less room than the box.
void DrawPageBoxLabel(HDC dc, const std::string& label, const RECT& r, LOGFONTA font)
{
    const int height = r.bottom - r.top;
    const int width = r.right - r.left;
    if (std::abs(font.lfHeight) > height) font.lfHeight = font.lfHeight < 0 ? -height : height;
    const GdiSelection selected(dc, CreateFontIndirectA(&font));
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    if (width > 2 * metrics.tmMaxCharWidth) {
        size_t skip = 0;
        while (label.compare(skip, 2, "\r\n") == 0) skip += 2;
        const std::string text = label.substr(
            skip, ShiftJisCut::WholeLength(label.data() + skip, label.size() - skip, 129));
        const int length = static_cast<int>(text.size());
        const TabTextDrawer drawer;
        RECT need = r;
        drawer.Draw(dc, text.c_str(), length, &need, kLabelFlags | DT_CALCRECT, nullptr);
        RECT place = r;
        const int needWidth = need.right - need.left;
        const int needHeight = need.bottom - need.top;
        if (needWidth < width) place.left += (width - needWidth) / 2;
        if (needHeight < height) place.top += (height - needHeight) / 2;
        drawer.Draw(dc, text.c_str(), length, &place, kLabelFlags, nullptr);
    }
}

// A box on the page: a public one filled with its colour over its rectangle widened by a pixel
// at the right and bottom and framed in black, a private one filled with its own colour over
// its rectangle moved in by a pixel at the left and top and framed in that colour; then its
// label.
void DrawPageBox(HDC dc, const PrintBox& box, RECT r, LOGFONTA font)
{
    if (box.isPrivate) {
        ++r.left;
        ++r.top;
    } else {
        ++r.right;
        ++r.bottom;
    }
    const GdiBrush fill(CreateSolidBrush(box.colour & 0xFFFFFF));
    FillRect(dc, &r, fill);
    FrameRect(dc, &r,
              box.isPrivate ? fill.Get() : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawPageBoxLabel(dc, box.label, r, font);
}
