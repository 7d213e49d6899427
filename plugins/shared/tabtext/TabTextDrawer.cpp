/*
 * Text with TABs is drawn from a temporary expanded copy, text without them straight from the
 * caller's buffer; both end in the same capped call.
 */
#include "plugins/shared/tabtext/TabTextDrawer.h"

#include "plugins/shared/tabtext/TabExpansion.h"

#include <cstring>
#include <string>

int TabTextDrawer::Draw(HDC dc, const char* text, int length, RECT* rect, UINT format,
                        DRAWTEXTPARAMS* params) const
{
    if (text == nullptr) return 0;
    if (TabExpansion::CountTabs(text, length) == 0) {
        return DrawRaw(dc, text, length, rect, format, params);
    }
    std::string expanded = TabExpansion::Expand(text, length, tabWidth, fill);
    // The cap in DrawRaw therefore counts bytes after expansion: 4000 TABs at width 8 become 32000
    // fills, of which 30000 are drawn.
    return DrawRaw(dc, expanded.c_str(), static_cast<int>(expanded.size()), rect, format, params);
}

int TabTextDrawer::DrawRaw(HDC dc, const char* text, int length, RECT* rect, UINT format,
                           DRAWTEXTPARAMS* params)
{
    int n = length < 0 ? static_cast<int>(std::strlen(text)) : length;
    if (n > TabExpansion::kDrawLimit) n = TabExpansion::kDrawLimit;
    // DrawTextExA may write into the text with DT_MODIFYSTRING; the callers never ask it.
    return DrawTextExA(dc, const_cast<char*>(text), n, rect, format, params);
}
