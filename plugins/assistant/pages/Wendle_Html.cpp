/*
 * Turns Shift_JIS markup into a tree of page items, then sizes and draws that tree. Load opens the
 * file and Parse feeds it to ParseContent, which adds characters as items and sends tags to
 * DispatchTag; PRE blocks, lists and tables call back into ParseContent for their content.
 * ReadToken keeps the latest tag in tag_, where the attribute getters look, so attributes must be
 * read before the next token. font_ and fontStack_ follow the open fonts while parsing, so text is
 * measured as it will be drawn. opened_ decides whether the page or a message is shown.
 */
#include "plugins/assistant/pages/Wendle_Html.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "plugins/assistant/pages/ListBlock.h"
#include "plugins/assistant/pages/PageFile.h"
#include "plugins/assistant/pages/PageMath.h"
#include "plugins/assistant/pages/TextItem.h"
#include "plugins/assistant/pages/Wendle_Img.h"
#include "plugins/assistant/pages/Wendle_Table.h"
#include "foundation/ShiftJisCut.h"
#include "foundation/ShiftJisPath.h"

namespace {

// A longer tag is still read up to its ">", but the bytes past this count are dropped, so an
// attribute standing there is not found.
const size_t kMaxTagText = 100;
const int kMaxSpan = Wendle_Table::kMaxSpan;

// Tags that end a block's content. ParseContent leaves the one it met in tag_ for its caller, so a
// TD that ends the cell before it also opens the next one.
const char* const kPreStops[] = {"/PRE", nullptr};
const char* const kItemStops[] = {"LI", "/UL", "/OL", nullptr};
const char* const kCellStops[] = {"TR", "/TR", "TD", "/TD", "TH", "/TH", "/TABLE", nullptr};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Upper-cases the single-byte letters, stepping over double-byte characters.
std::string UpperCase(const std::string& text)
{
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        // The second byte of a Shift_JIS character can have the value of a letter from a to z;
        // changing it would make another character of it.
        if (ShiftJisCut::IsLeadByte(c)) {
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string Trim(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsSpace(text[first])) {
        ++first;
    }
    while (last > first && IsSpace(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// The end of a name or an unquoted value: a blank or either byte of the full-width blank.
size_t ValueEnd(const std::string& text, size_t from)
{
    // For the tag text "TABLE WIDTH=50" this gives 5, the length of the name; without an end mark
    // the whole rest counts.
    for (size_t i = from; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0x20 || c == 0x81 || c == 0x40) {
            return i;
        }
    }
    return text.size();
}

bool IsStop(const std::string& name, const char* const* stops)
{
    // Null marks content that no tag ends, as at the top of the page; only /BODY, the end of input
    // or a failure stops it.
    if (stops == nullptr) {
        return false;
    }
    std::string upper = UpperCase(name);
    for (; *stops != nullptr; ++stops) {
        if (upper == *stops) {
            return true;
        }
    }
    return false;
}

// The leading integer, bounded to what a page's pixels can be, so margins and sizes made from
// it never overflow (atoi's own overflow is undefined).
int LeadingInteger(const std::string& text)
{
    // Reading stops at the first character that is no digit, so "12PX" gives 12 and a text without
    // a leading number gives 0. strtoll itself stops at its limits, and BoundPixels cuts the
    // result to 67108864 or its negative.
    long long value = strtoll(text.c_str(), nullptr, 10);
    return BoundPixels(value);
}

// The value of "key:value" or "key=value" at the first place text holds key, by the markup's
// substring rule; 0 when absent.
int FindKeyValue(const std::string& text, const std::string& key, std::string* value)
{
    if (key.empty()) {
        return 0;
    }
    // Only the first place is tried, and the key may be part of a longer word: a search for ALIGN
    // also hits VALIGN, which GetAlignAttribute has to sort out. Each return of 0 leaves the
    // caller's value untouched.
    size_t at = text.find(key);
    if (at == std::string::npos) {
        return 0;
    }
    size_t i = at + key.size();
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    if (i >= text.size() || (text[i] != '=' && text[i] != ':')) {
        return 0;
    }
    ++i;
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    if (i >= text.size()) {
        return 0;
    }
    if (text[i] == '"') {
        ++i;
        while (i < text.size() && IsSpace(text[i])) {
            ++i;
        }
        // A quoted value may hold blanks and ends only at the closing quote; without one the
        // attribute counts as absent.
        size_t close = text.find('"', i);
        if (close == std::string::npos) {
            return 0;
        }
        *value = Trim(text.substr(i, close - i));
        return 1;
    }
    *value = Trim(text.substr(i, ValueEnd(text, i) - i));
    return 1;
}

// A span attribute: plain numbers above 0 only, at most the table's bound.
int SpanValue(int form, double value)
{
    // Form 1 is a plain number, 2 a percentage and -1 a missing attribute. The form is tested
    // first because value then still holds whatever the caller had in it. The result -1 is what
    // TableCell takes as no span.
    if (form != 1 || value <= 0) {
        return -1;
    }
    return value > kMaxSpan ? kMaxSpan : static_cast<int>(value);
}

// A table's size attribute: a width or height of 0 or below is none, as for the spans.
int SizeMode(int form, double value)
{
    return value <= 0 ? -1 : form;
}

}  // namespace

struct Wendle_Html::Token {
    int type;      // kTokenEnd, kTokenText or kTokenTag
    char text[3];  // a character: one or two bytes
    int length;
    bool lineEnd;  // CR LF
};

namespace {
enum { kTokenEnd, kTokenText, kTokenTag };
}

Wendle_Html::Wendle_Html(const RefString& path, TextMeasurer* measurer)
    : path_(path), measurer_(measurer), root_(new PageBody), font_(DefaultPageFont())
{
}

Wendle_Html::~Wendle_Html()
{
    delete root_;
}

PageFont Wendle_Html::MessageFont()
{
    PageFont font = DefaultPageFont();
    font.height = 21;
    font.weight = 600;
    return font;
}

int Wendle_Html::PathEquals(const RefString& path) const
{
    // The lengths are compared first so that memcmp stays within both texts. The comparison is by
    // bytes, so paths that differ only in letter case are not equal.
    return path.GetLength() == path_.GetLength() &&
           memcmp(static_cast<const char*>(path), static_cast<const char*>(path_),
                  path_.GetLength()) == 0;
}

RefString Wendle_Html::UnableToOpenText() const
{
    RefString text("Unable to open ”");
    text += path_;
    text += "”!";
    return text;
}

int Wendle_Html::Load()
{
    PageFile file;
    if (!file.Open(path_)) {
        // With opened_ at 0, GetPageSize and the drawing methods use the message in place of the
        // page.
        opened_ = 0;
        return 0;
    }
    opened_ = 1;
    PageReader reader(&file);
    Parse(reader);
    return 1;
}

void Wendle_Html::Parse(PageReader& reader)
{
    opened_ = 1;
    // The reader belongs to the caller and is held only while parsing, so the pointer is cleared
    // before returning.
    reader_ = &reader;
    // The result is not needed here: the end of input, /BODY and a failure all leave root_ with
    // what was read so far.
    ParseContent(root_, nullptr);
    reader_ = nullptr;
}

void Wendle_Html::Measure(const char* text, int length, int* width, int* height)
{
    *width = 0;
    *height = 0;
    // Without a measurer the text items keep a size of 0.
    if (measurer_ != nullptr) {
        measurer_->Measure(font_, text, length, width, height);
    }
}

int Wendle_Html::ReadToken(Token* token)
{
    token->lineEnd = false;
    token->length = 0;
    for (;;) {
        unsigned char byte = 0;
        if (!reader_->ReadByte(&byte)) {
            return token->type = kTokenEnd;
        }
        // Collects the tag's text without the angle brackets, replacing the previous tag. Input
        // that ends inside a tag yields the end token, so the unfinished tag is not acted on.
        if (byte == '<') {
            tag_.clear();
            for (;;) {
                if (!reader_->ReadByte(&byte)) {
                    return token->type = kTokenEnd;
                }
                if (byte == '>') {
                    return token->type = kTokenTag;
                }
                if (tag_.size() < kMaxTagText) {
                    tag_ += static_cast<char>(byte);
                }
            }
        }
        token->text[0] = static_cast<char>(byte);
        token->length = 1;
        // Both bytes of a character are taken together, so the second one is not examined as a
        // character of its own. Input that ends between them drops the first.
        if (ShiftJisCut::IsLeadByte(byte)) {
            unsigned char trail = 0;
            if (!reader_->ReadByte(&trail)) {
                return token->type = kTokenEnd;
            }
            token->text[1] = static_cast<char>(trail);
            token->length = 2;
        } else if (byte == '\r') {
            // CR LF becomes one token marked as a line end, which AddCharItem turns into a break
            // inside PRE and ignores elsewhere.
            unsigned char next = 0;
            if (!reader_->ReadByte(&next)) {
                return token->type = kTokenEnd;
            }
            if (next != '\n') {
                // A bare CR is dropped; the byte after it is read again, "<" included.
                reader_->UnreadByte();
                continue;
            }
            token->text[1] = '\n';
            token->length = 2;
            token->lineEnd = true;
        }
        // The index is 1 or 2, which text[3] just holds; AddCharItem relies on this terminator
        // when it calls strlen.
        token->text[token->length] = '\0';
        return token->type = kTokenText;
    }
}

std::string Wendle_Html::TagName() const
{
    return tag_.substr(0, ValueEnd(tag_, 0));
}

int Wendle_Html::ParseContent(Wendle_Cell* container, const char* const* stops)
{
    Token token;
    for (;;) {
        int type = ReadToken(&token);
        if (type == kTokenEnd) {
            return kParseEnd;
        }
        if (type == kTokenText) {
            AddCharItem(container, token);
            continue;
        }
        std::string name = TagName();
        // Stops are tested before the tag is dispatched, so a TD or LI goes back to the table or
        // list that is being read. The result tells the caller why reading ended: the input ran
        // out, a stop tag was met, or the whole parse must stop.
        if (IsStop(name, stops)) {
            return kParseTag;
        }
        // An unknown tag is skipped, while the text after it still goes into the container.
        if (DispatchTag(container, name) == kStopParse) {
            return kParseStop;
        }
    }
}

void Wendle_Html::AddCharItem(Wendle_Cell* container, const Token& token)
{
    bool pre = container->literalWhitespace != 0;
    unsigned char first = static_cast<unsigned char>(token.text[0]);
    int kind = kKindChar;
    const char* measured = token.text;
    // Tabs and line ends count only inside PRE. A tab is measured as "A", the unit from which
    // TextItem::Layout computes its stops.
    if (first == '\t') {
        if (!pre) {
            return;
        }
        kind = kKindTab;
        measured = "A";
    } else if (token.lineEnd) {
        if (!pre) {
            return;
        }
        kind = kKindBreak;
        measured = "○";
    } else if (token.length == 1 && first == ' ') {
        kind = kKindBlank;
        // Blanks take their size from a full-width sign and are halved further down: a sign 16
        // wide makes a blank of 8. A full-width blank keeps all 16 inside PRE.
        measured = "○";
    } else if (token.length == 2 && first == 0x81 &&
               static_cast<unsigned char>(token.text[1]) == 0x40) {
        kind = kKindWideBlank;
        measured = "○";
    }
    TextItem* item = new (std::nothrow) TextItem(kind);
    if (item == nullptr) {
        LogPageFailure("Wendle_Html", kind == kKindTab ? 1488 : 1529);
        return;
    }
    int w = 0;
    int h = 0;
    Measure(measured, static_cast<int>(strlen(measured)), &w, &h);
    if (kind == kKindChar) {
        item->SetText(token.text);
    } else {
        item->SetText(" ");
    }
    if (kind == kKindTab) {
        item->tabUnit = w;
    } else if (kind == kKindBreak) {
        // A line end takes no width but keeps the height of the text, so an empty line in a PRE
        // block is as high as a written one.
        w = 0;
    } else if (kind == kKindBlank || (kind == kKindWideBlank && !pre)) {
        w /= 2;
    }
    item->width = w;
    item->height = h;
    container->AddChild(item);
}

TextItem* Wendle_Html::AddCommand(Wendle_Cell* container, int kind, int itemWidth, int itemHeight,
                                  int step)
{
    TextItem* item = new (std::nothrow) TextItem(kind);
    if (item == nullptr) {
        LogPageFailure("Wendle_Html", step);
        return nullptr;
    }
    item->SetText(" ");
    item->width = itemWidth;
    item->height = itemHeight;
    container->AddChild(item);
    return item;
}

void Wendle_Html::PushFont(Wendle_Cell* container, int code, int colourGiven, PageColour colour)
{
    // A switch without a colour of its own, such as B or a heading, keeps the colour of the
    // innermost open font, or black when none is open.
    if (!colourGiven) {
        colour = fontStack_.empty() ? kPageBlack : fontStack_.back().colour;
    }
    FontTextItem* item = new (std::nothrow) FontTextItem(code, colour);
    // Leaving here changes neither the stack nor font_, so measuring stays in step with the
    // switches that are in the item stream.
    if (item == nullptr) {
        LogPageFailure("Wendle_Html", 1737);
        return;
    }
    // No page opens a thousand fonts; beyond that the oldest entry goes, so that a closing
    // tag never searches an unbounded stack.
    if (fontStack_.size() >= kMaxOpenFonts) {
        fontStack_.pop_front();
    }
    fontStack_.push_back(FontEntry{code, colour});
    container->AddChild(item);
    FontTextItem::ApplyFontCode(code, &font_);
}

void Wendle_Html::PopFont(Wendle_Cell* container, int code)
{
    // Searched from the innermost entry outwards, because tags may close in another order than
    // they opened: after B and FONT, a /B takes out the B entry and leaves the FONT one.
    // kKindAnyFont lets /FONT match a whole range of codes, since the size chose the code.
    for (size_t i = fontStack_.size(); i > 0; --i) {
        int entry = fontStack_[i - 1].code;
        bool match =
            code == kKindAnyFont ? entry >= kKindFont && entry <= kKindFontSize7 : entry == code;
        if (match) {
            fontStack_.erase(fontStack_.begin() + static_cast<long>(i - 1));
            break;
        }
    }
    // The new innermost entry is put in force again by an item of its own, even when the closing
    // tag matched nothing.
    int topCode = fontStack_.empty() ? kKindDefaultFont : fontStack_.back().code;
    PageColour topColour = fontStack_.empty() ? kPageBlack : fontStack_.back().colour;
    FontTextItem* item = new (std::nothrow) FontTextItem(topCode, topColour);
    if (item == nullptr) {
        LogPageFailure("Wendle_Html", 1806);
        return;
    }
    container->AddChild(item);
    FontTextItem::ApplyFontCode(topCode, &font_);
}

void Wendle_Html::HandleBody()
{
    // BODY discards what stood before it. A block that is still being parsed is not affected,
    // because PRE blocks, lists and tables join their container only when their parsing is done.
    root_->DeleteChildren();
    // The font items opened before BODY are gone with it, so their entries and what they set go
    // too: text after BODY is measured in the font it is drawn with.
    fontStack_.clear();
    font_ = DefaultPageFont();
    double value = 0;
    // Only plain numbers count as margins; a percentage or a missing attribute leaves the margin
    // as it was.
    if (GetNumberAttribute("TOPMARGIN", &value) == 1) {
        root_->topMargin = static_cast<int>(value);
    }
    if (GetNumberAttribute("LEFTMARGIN", &value) == 1) {
        root_->leftMargin = static_cast<int>(value);
    }
    int found = 0;
    root_->background = GetColourAttribute("BGCOLOR", &found);
}

void Wendle_Html::AddImage(Wendle_Cell* container)
{
    Wendle_Img* image = new (std::nothrow) Wendle_Img;
    if (image == nullptr) {
        LogPageFailure("Wendle_Html", 1913);
        return;
    }
    // The returned form is kept as the mode: 1 for pixels, 2 for a fraction, -1 for no size given,
    // in which case the value is left as it was.
    image->widthMode = GetNumberAttribute("WIDTH", &image->widthValue);
    image->heightMode = GetNumberAttribute("HEIGHT", &image->heightValue);
    std::string source;
    GetAttribute("SRC", &source);
    image->align = GetAlignAttribute("ALIGN");
    image->OpenImage(ResolveImagePath(source));
    container->AddChild(image);
}

int Wendle_Html::DispatchTag(Wendle_Cell* container, const std::string& rawName)
{
    std::string name = UpperCase(rawName);
    if (name == "BODY") {
        HandleBody();
    } else if (name == "/BODY") {
        return kStopParse;
    } else if (name == "P") {
        int found = 0;
        // A left margin in the style makes another kind of item, for which FlowRun sets new
        // margins when the container is the body. The margin travels in the item's extra field.
        int margin = GetStyleValue("STYLE", "MARGIN-LEFT", &found);
        TextItem* item =
            AddCommand(container, found ? kKindParagraphMargin : kKindParagraph, 0, 0, 774);
        if (item != nullptr && found) {
            item->extra = margin;
        }
    } else if (name == "/P") {
        AddCommand(container, kKindParagraphEnd, 0, 0, 807);
    } else if (name == "BR") {
        // Any mention of CLEAR in the tag counts, whatever its value. A clear break closes a line
        // only when something stands on it, while a plain one ends the line in any case.
        bool clear = UpperCase(tag_).find("CLEAR") != std::string::npos;
        AddCommand(container, clear ? kKindClearBreak : kKindBreak, 0, 5, 1529);
    } else if (name == "CENTER") {
        AddCommand(container, kKindCentre, 0, 0, 3081);
    } else if (name == "/CENTER") {
        AddCommand(container, kKindCentreEnd, 0, 0, 3104);
    } else if (name.size() == 2 && name[0] == 'H' && name[1] >= '1' && name[1] <= '6') {
        // Start and end kinds go up in steps of two per level and the fonts in steps of one: H3
        // has level 2, so it uses kKindHeadingStart + 4 and kKindHeadingFont + 2.
        int level = name[1] - '1';
        AddCommand(container, kKindHeadingStart + 2 * level, 0, 0, 613);
        PushFont(container, kKindHeadingFont + level, 0, 0);
    } else if (name.size() == 3 && name[0] == '/' && name[1] == 'H' && name[2] >= '1' &&
               name[2] <= '6') {
        int level = name[2] - '1';
        AddCommand(container, kKindHeadingEnd + 2 * level, 0, 0, 638);
        PopFont(container, kKindHeadingFont + level);
    } else if (name == "B") {
        PushFont(container, kKindBold, 0, 0);
    } else if (name == "/B") {
        PopFont(container, kKindBold);
    } else if (name == "FONT") {
        double size = 0;
        int form = GetNumberAttribute("SIZE", &size);
        int code = kKindFont;
        if (form == 1) {
            static const int kSizeCodes[] = {34, 34, 35, 37, 39, 41, 43, 45};
            // Sizes are held within 1 to 7, which keeps the index inside the table. SIZE=3 gives
            // code 37, for which ApplyFontCode sets a height of 18.
            int index = size <= 1 ? 1 : size >= 7 ? 7 : static_cast<int>(size);
            code = kSizeCodes[index];
        } else if (form == 2) {
            code = kKindListItem;
        }
        int found = 0;
        PageColour colour = GetColourAttribute("COLOR", &found);
        PushFont(container, code, found, colour);
    } else if (name == "/FONT") {
        PopFont(container, kKindAnyFont);
    } else if (name == "A" || name == "/A") {
        // Links are shown as plain text.
    } else if (name == "IMG") {
        AddImage(container);
    } else if (name == "PRE") {
        // These three return their own result, so that a /BODY deep inside nested blocks stops
        // each level above it as well.
        return ParsePre(container);
    } else if (name == "UL" || name == "OL") {
        return ParseList(container, name == "OL");
    } else if (name == "TABLE") {
        return ParseTable(container);
    } else {
        return kTagUnknown;
    }
    return kTagHandled;
}

int Wendle_Html::ParsePre(Wendle_Cell* container)
{
    // Each nested block costs several calls of recursion, so depth_ is bounded. Beyond the bound
    // the tag is treated as unknown and its content goes into the surrounding container.
    if (depth_ >= kMaxNesting) {
        return kTagUnknown;
    }
    PreBlock* pre = new (std::nothrow) PreBlock;
    if (pre == nullptr) {
        LogPageFailure("Wendle_Html", 2182);
        return kStopParse;
    }
    pre->background = container->background;
    ++depth_;
    int result = ParseContent(pre, kPreStops);
    --depth_;
    // Added however the parse ended, so what was read before a stop is still part of the page. The
    // end of input is reported as handled, and the outer loop meets it at its own next read.
    container->AddChild(pre);
    return result == kParseStop ? kStopParse : kTagHandled;
}

int Wendle_Html::ParseList(Wendle_Cell* container, bool ordered)
{
    if (depth_ >= kMaxNesting) {
        return kTagUnknown;
    }
    ListBlock* list = new (std::nothrow) ListBlock;
    if (list == nullptr) {
        LogPageFailure("Wendle_Html", 2406);
        return kStopParse;
    }
    list->background = container->background;
    ++depth_;
    int outcome = kTagHandled;
    Token token;
    int type = ReadToken(&token);
    while (type != kTokenEnd) {
        // Text leaves the name empty, so it matches none of the tag tests below and opens an item
        // of its own.
        std::string name = type == kTokenTag ? UpperCase(TagName()) : std::string();
        // Either closing tag ends either kind of list.
        if (name == "/UL" || name == "/OL") {
            break;
        }
        ListItem* item = new (std::nothrow) ListItem;
        if (item == nullptr) {
            LogPageFailure("Wendle_Html", name == "LI" ? 2456 : type == kTokenTag ? 2484 : 2572);
            outcome = kStopParse;
            break;
        }
        item->background = list->background;
        // Only LI shows a marker; text or other tags that come before the first LI go into an item
        // without one.
        item->marker = name == "LI" ? 1 : 0;
        int result = kParseTag;
        if (type == kTokenText) {
            // The token that made the loop open this item is already consumed, so it is handled
            // here before ParseContent reads on.
            AddCharItem(item, token);
        } else if (name != "LI" && DispatchTag(item, name) == kStopParse) {
            result = kParseStop;
        }
        if (result != kParseStop) {
            result = ParseContent(item, kItemStops);
        }
        list->AddChild(item);
        list->DropEmptyItems();
        if (result == kParseStop) {
            outcome = kStopParse;
            break;
        }
        if (result == kParseEnd) {
            break;
        }
        type = kTokenTag;  // the tag that ended the item is handled by the list
    }
    // The loop is left only through its condition or a break, so each way out passes here and
    // gives the level back.
    --depth_;
    // Numbering waits until the items are complete and the empty ones are gone, so that it runs
    // over the final list.
    if (ordered) {
        list->NumberItems(measurer_);
    }
    container->AddChild(list);
    return outcome;
}

int Wendle_Html::ParseTable(Wendle_Cell* container)
{
    if (depth_ >= kMaxNesting) {
        return kTagUnknown;
    }
    Wendle_Table* table = new (std::nothrow) Wendle_Table;
    if (table == nullptr) {
        LogPageFailure("Wendle_Html", 2292);
        return kStopParse;
    }
    // The table's attributes are all read before the first ReadToken below, which replaces tag_.
    const int widthForm = GetNumberAttribute("WIDTH", &table->widthValue);
    table->widthMode = SizeMode(widthForm, table->widthValue);
    const int heightForm = GetNumberAttribute("HEIGHT", &table->heightValue);
    table->heightMode = SizeMode(heightForm, table->heightValue);
    int found = 0;
    PageColour colour = GetColourAttribute("BGCOLOR", &found);
    table->background = found ? colour : container->background;
    double value = 0;
    // A percentage counts as not given, here and for the border.
    table->cellSpacing =
        GetNumberAttribute("CELLSPACING", &value) == 1 ? static_cast<int>(value) : -1;
    if (GetNumberAttribute("CELLPADDING", &value) == 1) {
        // A padding outside 0..1000 pixels is no padding a page can mean.
        table->cellPadding = value < 0 ? 0 : value > 1000 ? 1000 : static_cast<int>(value);
    }
    table->border = GetNumberAttribute("BORDER", &value) == 1 ? static_cast<int>(value) : -1;

    ++depth_;
    bool rowOpen = false;
    int outcome = kTagHandled;
    // The row a cell goes into: the open row, else a new one.
    auto rowForCell = [&](int step) -> Wendle_Tr* {
        // The row itself is tested too, because rowOpen alone does not prove that the table still
        // holds one.
        if (rowOpen && table->GetLastRow() != nullptr) {
            return table->GetLastRow();
        }
        Wendle_Tr* row = new (std::nothrow) Wendle_Tr(table->background);
        if (row == nullptr) {
            LogPageFailure("Wendle_Html", step);
            return nullptr;
        }
        table->AddChild(row);
        rowOpen = true;
        return row;
    };
    Token token;
    int type = ReadToken(&token);
    while (type != kTokenEnd) {
        std::string name = type == kTokenTag ? UpperCase(TagName()) : std::string();
        if (name == "/TABLE") {
            break;
        }
        if (name == "TR") {
            int given = 0;
            PageColour rowColour = GetColourAttribute("BGCOLOR", &given);
            Wendle_Tr* row = new (std::nothrow) Wendle_Tr(given ? rowColour : table->background);
            if (row == nullptr) {
                LogPageFailure("Wendle_Html", 1053);
                outcome = kStopParse;
                break;
            }
            table->AddChild(row);
            rowOpen = true;
            type = ReadToken(&token);
            continue;
        }
        // The cell has already ended when its closing tag arrives here, so /TD and /TH only need
        // skipping. /TR also closes the row, and a cell that follows without a TR gets a new one.
        if (name == "/TR" || name == "/TD" || name == "/TH") {
            rowOpen = rowOpen && name != "/TR";
            type = ReadToken(&token);
            continue;
        }
        bool th = name == "TH";
        bool explicitCell = th || name == "TD";
        // Loose text gets an implicit cell, the only kind whose leading blanks TableCell drops.
        // Another loose tag, such as IMG, gets a TD cell but no cell attributes, since tag_ then
        // holds the attributes of that other tag.
        int cellKind = type == kTokenText ? kKindImplicitCell : th ? kKindTh : kKindTd;
        Wendle_Tr* row = rowForCell(type == kTokenText ? 1362 : explicitCell ? 1095 : 1240);
        TableCell* cell =
            row != nullptr ? new (std::nothrow) TableCell(cellKind, table->cellPadding) : nullptr;
        if (cell == nullptr) {
            // A missing row has already been logged by rowForCell, so only the failure of the cell
            // itself is logged here.
            if (row != nullptr) {
                LogPageFailure("Wendle_Html", type == kTokenText ? 1397
                                              : explicitCell     ? 1128
                                                                 : 1273);
            }
            outcome = kStopParse;
            break;
        }
        // Backgrounds pass from container to table, from table to row and from row to cell, each
        // giving way to a BGCOLOR of its own.
        cell->background = row->background;
        if (explicitCell) {
            cell->align = GetAlignAttribute("ALIGN");
            cell->valign = GetAlignAttribute("VALIGN");
            int given = 0;
            PageColour cellColour = GetColourAttribute("BGCOLOR", &given);
            if (given) {
                cell->background = cellColour;
            }
            double span = 0;
            int form = GetNumberAttribute("COLSPAN", &span);
            cell->colspan = SpanValue(form, span);
            form = GetNumberAttribute("ROWSPAN", &span);
            cell->rowspan = SpanValue(form, span);
        }
        row->AddChild(cell);
        int result = kParseTag;
        if (type == kTokenText) {
            AddCharItem(cell, token);
        } else if (th) {
            // The bold switch goes in as the cell's first child, so it precedes the heading cell's
            // text both in measuring and in drawing.
            PushFont(cell, kKindBold, 0, 0);
        } else if (!explicitCell && DispatchTag(cell, name) == kStopParse) {
            result = kParseStop;
        }
        if (result != kParseStop) {
            result = ParseContent(cell, kCellStops);
        }
        // At the end of input or a stop no further text is read, so the bold entry needs closing
        // only when a tag ended the cell.
        if (th && result == kParseTag) {
            PopFont(cell, kKindBold);
        }
        if (!explicitCell) {
            table->TidyLastRow();
        }
        if (result == kParseStop) {
            outcome = kStopParse;
            break;
        }
        if (result == kParseEnd) {
            break;
        }
        type = kTokenTag;  // the table tag that ended the cell
    }
    --depth_;
    // Empty rows go first, so that the spans are spread over the rows that remain.
    table->DropEmptyRows();
    // Spans are expanded however the table ended: the layout relies on rows of equal length.
    table->ExpandSpans();
    container->AddChild(table);
    return outcome;
}

int Wendle_Html::GetAttribute(const char* name, std::string* value) const
{
    // The name and the whole tag are upper-cased, so the value comes back in upper case too, and
    // callers compare it with upper-case words.
    std::string wanted = UpperCase(name != nullptr ? name : "");
    return FindKeyValue(UpperCase(tag_), wanted, value);
}

int Wendle_Html::GetNumberAttribute(const char* name, double* value) const
{
    std::string text;
    if (!GetAttribute(name, &text) || text.empty()) {
        return -1;
    }
    // "200" gives form 1 with the value 200, and "50%" gives form 2 with 0.5. A missing or empty
    // attribute gives -1 and leaves the caller's value alone.
    size_t percent = text.find('%');
    if (percent == std::string::npos) {
        *value = LeadingInteger(text);
        return 1;
    }
    // strtod also accepts words for infinity and NaN. The range test below is written as a
    // negation so that a NaN, which fails each comparison, is replaced by 0 as well.
    double fraction = strtod(text.substr(0, percent).c_str(), nullptr) / 100.0;
    // A fraction beyond any page's size is no size.
    if (!(fraction > -1e6 && fraction < 1e6)) {
        fraction = 0;
    }
    *value = fraction;
    return 2;
}

PageColour Wendle_Html::GetColourAttribute(const char* name, int* found) const
{
    std::string text;
    *found = 0;
    // A colour given by name counts as not found, and callers then use their own default or the
    // white returned here.
    if (!GetAttribute(name, &text) || text.empty() || text[0] != '#') {
        return kPageWhite;
    }
    // Swaps the first and last pair of digits, as PageColour holds red in the lowest byte:
    // "#FF8000" splits into "00", "80" and "FF" and becomes 0x0080FF. The length tests keep size()
    // - 2 from wrapping round on short values.
    std::string digits = text.substr(1, 6);
    std::string last = digits.size() >= 2 ? digits.substr(digits.size() - 2) : digits;
    std::string firstFour = digits.substr(0, 4);
    std::string middle = firstFour.size() >= 2 ? firstFour.substr(firstFour.size() - 2) : firstFour;
    std::string swapped = last + middle + digits.substr(0, 2);
    *found = 1;
    return static_cast<PageColour>(strtol(swapped.c_str(), nullptr, 16)) & 0xFFFFFF;
}

int Wendle_Html::GetAlignAttribute(const char* name) const
{
    std::string wanted = UpperCase(name);
    std::string upperTag = UpperCase(tag_);
    if (wanted == "ALIGN") {
        // FindKeyValue would find ALIGN inside VALIGN, so a tag whose first ALIGN follows a V is
        // taken to have no ALIGN.
        size_t at = upperTag.find("ALIGN");
        if (at != std::string::npos && at > 0 && upperTag[at - 1] == 'V') {
            return -1;
        }
    }
    std::string value;
    if (!GetAttribute(name, &value)) {
        return -1;
    }
    // These codes are shared with the layout: AlignLines acts on 1 and 3, FlowRun on 1 to 3 for
    // images, and TableCell::PlaceAt on 4 and 5.
    if (value == "CENTER" || value == "MIDDLE") {
        return 1;
    }
    if (wanted == "VALIGN") {
        return value == "TOP" ? 4 : value == "BOTTOM" ? 5 : -1;
    }
    return value == "LEFT" ? 2 : value == "RIGHT" ? 3 : -1;
}

int Wendle_Html::GetStyleValue(const char* style, const char* key, int* found) const
{
    *found = 0;
    std::string text;
    std::string value;
    // Two searches in a row: STYLE="margin-left: 40px" first yields MARGIN-LEFT: 40PX, in which
    // the key then yields 40PX.
    if (!GetAttribute(style, &text) || !FindKeyValue(UpperCase(text), UpperCase(key), &value)) {
        return -1;
    }
    *found = 1;
    // The number ends at the first P or X, so 40PX gives 40.
    size_t unit = value.find_first_of("PX");
    if (unit == std::string::npos) {
        return -1;
    }
    return LeadingInteger(Trim(value.substr(0, unit)));
}

RefString Wendle_Html::ResolveImagePath(const std::string& source) const
{
    std::string value = source;
    size_t first = 0;
    while (first < value.size() && IsSpace(value[first])) {
        ++first;
    }
    value = value.substr(first);
    // One level is there from the start because the first cut takes off the page's own file name;
    // each "../" adds a folder. From C:\A\B\PAGE.HTM, the source ../IMG/X.GIF cuts twice to C:\A
    // and gives C:\A\IMG/X.BMP.
    int levels = 1;
    while (value.find("../") != std::string::npos) {
        // A text that contains "../" has at least three bytes, so substr stays in range, and each
        // pass shortens the text until the loop ends.
        value = value.substr(3);
        ++levels;
    }
    std::string folder(static_cast<const char*>(path_), static_cast<size_t>(path_.GetLength()));
    for (int i = 0; i < levels; ++i) {
        // The second byte of a Shift_JIS character can equal a backslash, so a plain byte search
        // could cut a folder name in half.
        size_t cut = ShiftJisPath::LastSeparator(folder, "\\");
        if (cut == ShiftJisPath::kNone) {
            // More levels than the page's path has folders give an empty path.
            return RefString();
        }
        folder.erase(cut);
    }
    // Upper-casing comes before the search, so ".gif" in small letters is replaced as well.
    std::string joined = UpperCase(folder + "\\" + value);
    size_t gif = joined.find(".GIF");
    if (gif != std::string::npos) {
        joined.replace(gif, 4, ".BMP");
    }
    return RefString(joined.c_str());
}

void Wendle_Html::GetPageSize(int* width, int* height)
{
    // The layout is run here; Draw and DrawScrolled do not call LayoutPage themselves, so the size
    // must be asked for before the page is drawn.
    if (opened_) {
        root_->LayoutPage(width, height);
        return;
    }
    *width = 0;
    *height = 0;
    if (measurer_ == nullptr) {
        return;
    }
    RefString text = UnableToOpenText();
    // The added blank leaves a little room after the message in the measured width.
    text += " ";
    measurer_->Measure(MessageFont(), text, text.GetLength(), width, height);
}

void Wendle_Html::Draw(PageCanvas& canvas)
{
    // A local copy, because font items change it as they are drawn; each drawing thus starts again
    // from the default font and black text.
    PageFont font = DefaultFont();
    canvas.SelectFont(font);
    canvas.SetTextColour(kPageBlack);
    if (opened_) {
        root_->Draw(canvas, &font);
        return;
    }
    int desktopWidth = 0;
    int desktopHeight = 0;
    // The grey covers an area as large as the desktop, so it fills the window whatever its size.
    canvas.GetDesktopSize(&desktopWidth, &desktopHeight);
    canvas.FillRect(0, 0, desktopWidth, desktopHeight, kPageGrey);
    canvas.SelectFont(MessageFont());
    RefString text = UnableToOpenText();
    canvas.DrawText(10, 10, text, text.GetLength());
}

void Wendle_Html::DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, const PageRect& band)
{
    // The message has no layout to scroll, so it is drawn at its fixed place.
    if (!opened_) {
        Draw(canvas);
        return;
    }
    PageFont font = DefaultFont();
    canvas.SelectFont(font);
    canvas.SetTextColour(kPageBlack);
    root_->DrawBand(canvas, scrollX, scrollY, band, &font);
}
