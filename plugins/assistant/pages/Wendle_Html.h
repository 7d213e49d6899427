#pragma once

#include <deque>
#include <string>

#include "foundation/RefString.h"
#include "plugins/assistant/pages/PageBody.h"

class PageReader;
class TextItem;
class TextMeasurer;

// One help page: a Shift_JIS file in the help markup, read once into a tree of measured
// elements under a PageBody. Text is measured as it is read, in the font the markup selects
// there, so every character leaves the reader with its final size.
class Wendle_Html {
public:
    // Dispatch results.
    enum { kStopParse = 1, kTagHandled = 2, kTagUnknown = 3 };
    // Deeper TABLE, UL, OL and PRE tags are ignored: a table measures its cells' content and
    // lays it out again at the final width, so each level doubles the work below it.
    static constexpr int kMaxNesting = 6;
    static constexpr size_t kMaxOpenFonts = 1000;

    // measurer may be null: text then measures 0 x 0.
    Wendle_Html(const RefString& path, TextMeasurer* measurer);
    ~Wendle_Html();

    Wendle_Html(const Wendle_Html&) = delete;
    Wendle_Html& operator=(const Wendle_Html&) = delete;

    // Opens and reads the page file; 1 when it was opened (even if its content is nonsense).
    int Load();
    // Reads a page from reader into the root, as Load does for the file.
    void Parse(PageReader& reader);

    // Text is measured only while the page is read, and the "Unable to open" text when its
    // size is asked for: the measurer need live only that long.
    void SetMeasurer(TextMeasurer* measurer) { measurer_ = measurer; }
    int IsOpen() const { return opened_; }
    int PathEquals(const RefString& path) const;
    RefString GetPath() const { return path_; }
    PageBody* GetRoot() const { return root_; }

    // In: the available size; out: the page size (laid out), or the extent of the "Unable to
    // open" text for a file that did not open.
    void GetPageSize(int* width, int* height);
    void Draw(PageCanvas& canvas);
    void DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, const PageRect& band);

    int DispatchTag(Wendle_Cell* container, const std::string& name);

    static PageFont DefaultFont() { return DefaultPageFont(); }
    static PageFont MessageFont();
    // "Unable to open ”" + path + "”!" (with a trailing blank when measured).
    RefString UnableToOpenText() const;

    // Attribute readers over the last tag read (public for the tests of the markup's rules).
    int GetAttribute(const char* name, std::string* value) const;
    int GetNumberAttribute(const char* name, double* value) const;
    PageColour GetColourAttribute(const char* name, int* found) const;
    int GetAlignAttribute(const char* name) const;
    int GetStyleValue(const char* style, const char* key, int* found) const;
    RefString ResolveImagePath(const std::string& source) const;
    void SetTagText(const std::string& text) { tag_ = text; }

private:
    struct Token;
    // A font the markup opened and has not closed yet.
    struct FontEntry {
        int code;           // the font item's kind: bold, italic, a size, a FONT tag...
        PageColour colour;  // the text colour it draws with
    };
    enum { kParseEnd, kParseStop, kParseTag };

    int ReadToken(Token* token);
    std::string TagName() const;
    int ParseContent(Wendle_Cell* container, const char* const* stops);
    int ParseList(Wendle_Cell* container, bool ordered);
    int ParseTable(Wendle_Cell* container);
    int ParsePre(Wendle_Cell* container);
    void AddCharItem(Wendle_Cell* container, const Token& token);
    TextItem* AddCommand(Wendle_Cell* container, int kind, int itemWidth, int itemHeight, int step);
    void PushFont(Wendle_Cell* container, int code, int colourGiven, PageColour colour);
    void PopFont(Wendle_Cell* container, int code);
    void HandleBody();
    void AddImage(Wendle_Cell* container);
    void Measure(const char* text, int length, int* width, int* height);

    RefString path_;                   // the page file's path, as it was asked for
    TextMeasurer* measurer_;           // measures text while the page is read; may be null
    PageReader* reader_ = nullptr;     // the bytes being parsed; null outside Parse
    PageBody* root_;                   // the page's element tree, owned
    int opened_ = 0;                   // whether the page file was opened
    std::string tag_;                  // the text of the last tag read, between < and >
    PageFont font_;                    // the font the text read now is measured in
    std::deque<FontEntry> fontStack_;  // the fonts opened and not closed, the last on top
    int depth_ = 0;                    // how deep TABLE, UL, OL and PRE tags are nested now
};
