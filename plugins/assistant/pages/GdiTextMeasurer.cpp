/*
 * Finds the width and height of a text in a given font, on a device context. With the cache on,
 * Measure gets the font from FindOrMake, looks up texts of one or two bytes among the extents kept
 * with that font, and asks GDI only for the rest. The font stays selected between calls, so nobody
 * else may change the DC's font while a caching measurer lives.
 */
#include "plugins/assistant/pages/GdiTextMeasurer.h"

#include "plugins/assistant/pages/GdiPageCanvas.h"

GdiTextMeasurer::GdiTextMeasurer(HDC dc, int cache) : dc_(dc), cache_(cache) {}

GdiTextMeasurer::~GdiTextMeasurer()
{
    if (selected_ != nullptr) {
        SelectObject(dc_, original_);
    }
}

GdiTextMeasurer::CachedFont* GdiTextMeasurer::FindOrMake(const PageFont& font)
{
    for (const std::unique_ptr<CachedFont>& cached : fonts_) {
        if (SameFont(cached->font, font)) {
            return cached.get();
        }
    }
    LOGFONTA logFont = ToLogFont(font);
    HFONT handle = CreateFontIndirectA(&logFont);
    if (handle == nullptr) {
        return nullptr;
    }
    ++fontsMade_;
    // The new font exists by now, so a failure to make one costs no cached font. The one made
    // longest ago goes, however recently it was used; if it is selected, the DC's original font
    // replaces it first.
    if (fonts_.size() >= kMaxFonts) {
        if (selected_ == fonts_.front()->handle.Get()) {
            SelectObject(dc_, original_);
            selected_ = nullptr;
        }
        fonts_.erase(fonts_.begin());
    }
    fonts_.push_back(std::unique_ptr<CachedFont>(new CachedFont{font, GdiFont(handle), {}}));
    return fonts_.back().get();
}

void GdiTextMeasurer::MeasureUncached(const PageFont& font, const char* text, int length,
                                      int* width, int* height)
{
    LOGFONTA logFont = ToLogFont(font);
    const GdiFont handle(CreateFontIndirectA(&logFont));
    if (handle == nullptr) {
        return;
    }
    ++fontsMade_;
    const SelectedObject selected(dc_, handle);
    SIZE size = {0, 0};
    if (GetTextExtentPoint32A(dc_, text, length, &size)) {
        *width = size.cx;
        *height = size.cy;
    }
}

void GdiTextMeasurer::Measure(const PageFont& font, const char* text, int length, int* width,
                              int* height)
{
    *width = 0;
    *height = 0;
    if (!cache_) {
        MeasureUncached(font, text, length, width, height);
        return;
    }
    CachedFont* cached = FindOrMake(font);
    if (cached == nullptr) {
        return;
    }
    // The bytes fill the low 16 bits and the length the bits above: "A" gives 0x10041, and the
    // bytes 0x82 0xA0 give 0x2A082. The length keeps a single byte apart from the same byte
    // followed by a zero.
    unsigned key = 0;
    bool single = length >= 1 && length <= 2;
    if (single) {
        key = static_cast<unsigned char>(text[0]) |
              (length == 2 ? static_cast<unsigned char>(text[1]) << 8 : 0) |
              static_cast<unsigned>(length) << 16;
        auto known = cached->extents.find(key);
        if (known != cached->extents.end()) {
            *width = known->second.cx;
            *height = known->second.cy;
            return;
        }
    }
    if (selected_ != cached->handle.Get()) {
        HGDIOBJ replaced = SelectObject(dc_, cached->handle);
        // With selected_ null the DC holds its own font, which is the one to put back later.
        if (selected_ == nullptr) {
            original_ = replaced;
        }
        selected_ = cached->handle;
    }
    SIZE size = {0, 0};
    // A failed measurement leaves both sizes 0 and is not cached, so the next call tries again.
    if (!GetTextExtentPoint32A(dc_, text, length, &size)) {
        return;
    }
    if (single) {
        cached->extents[key] = size;
    }
    *width = size.cx;
    *height = size.cy;
}
