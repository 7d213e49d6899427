#pragma once

#include <windows.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/GdiOwners.h"
#include "plugins/assistant/pages/PageCanvas.h"

// Measures page text on a device context. It keeps the fonts it made and the extent of every
// character it measured, so a page makes each font once, not once per character; without the
// cache it makes and deletes a font for every measurement. Both give the same sizes.
class GdiTextMeasurer : public TextMeasurer {
public:
    static constexpr size_t kMaxFonts = 32;

    GdiTextMeasurer(HDC dc, int cache);
    ~GdiTextMeasurer() override;

    GdiTextMeasurer(const GdiTextMeasurer&) = delete;
    GdiTextMeasurer& operator=(const GdiTextMeasurer&) = delete;

    void Measure(const PageFont& font, const char* text, int length, int* width,
                 int* height) override;

    int GetFontsMade() const { return fontsMade_; }

private:
    struct CachedFont {
        PageFont font;
        GdiFont handle;
        std::unordered_map<unsigned, SIZE> extents;
    };

    CachedFont* FindOrMake(const PageFont& font);
    void MeasureUncached(const PageFont& font, const char* text, int length, int* width,
                         int* height);

    HDC dc_;
    int cache_;
    std::vector<std::unique_ptr<CachedFont>> fonts_;
    HFONT selected_ = nullptr;
    HGDIOBJ original_ = nullptr;
    int fontsMade_ = 0;
};
