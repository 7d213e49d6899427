#include "plugins/messages/mailtransport/MailParser.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "plugins/messages/mailtransport/HeaderParameters.h"
#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"
#include "plugins/messages/mailtransport/JapaneseTextConverter.h"
#include "plugins/messages/mailtransport/MailCharset.h"
#include "plugins/messages/mailtransport/MailText.h"
#include "plugins/messages/mailtransport/TextReadProgress.h"
#include "plugins/messages/mailtransport/TransferDecoder.h"
#include "plugins/messages/mailtransport/UuCodec.h"

namespace {

struct Span {
    int32_t start;
    int32_t end;
    bool IsEmpty() const { return end <= start; }
};

bool IsAddressByte(unsigned char byte)
{
    if (byte < 0x21 || byte > 0x7E) return false;
    switch (byte) {
    case '"':
    case '(':
    case ')':
    case ',':
    case ':':
    case ';':
    case '<':
    case '>':
    case '@':
    case '[':
    case '\\':
    case ']': return false;
    default: return true;
    }
}

// Like MailText::FindByte, but steps over Shift_JIS pairs, whose trail byte may equal the
// ASCII byte searched for ('@' is a trail byte).
int32_t FindAscii(const unsigned char* text, Span span, unsigned char byte)
{
    for (int32_t p = span.start; p < span.end; ++p) {
        if (text[p] == byte) return p;
        if (JapaneseCodeConverter::IsShiftJisLead(text[p]) && p + 1 < span.end) ++p;
    }
    return -1;
}

bool IsBlank(unsigned char byte)
{
    return byte == ' ' || byte == '\t';
}

// Unfolding keeps the blanks of folded lines, tabs among them; they are trimmed as blanks.
Span Trimmed(const unsigned char* text, Span span)
{
    while (span.start < span.end && IsBlank(text[span.start])) ++span.start;
    while (span.end > span.start && IsBlank(text[span.end - 1])) --span.end;
    return span;
}

ByteBuffer Trimmed(const ByteBuffer& buffer)
{
    Span span = Trimmed(buffer.GetData(), Span{0, int32_t(buffer.GetLength())});
    return ByteBuffer(buffer.GetData() + span.start, uint32_t(span.end - span.start));
}

// Where the items of one field showed that no closing quote or angle bracket follows: a field
// of many items that open one and never close it is read in one pass, not one per item.
struct Unclosed {
    int32_t quoteFrom = INT32_MAX;  // no closing quote mark at or after this position
    int32_t angleFrom = INT32_MAX;  // no ">" at or after it
};

// End of the address item that starts at start: the first comma outside quoted strings and
// angle brackets, or end. A quoted display name may hold a comma ("Doe, John").
int32_t ItemEnd(const unsigned char* text, int32_t start, int32_t end, Unclosed* unclosed)
{
    for (int32_t p = start; p < end; ++p) {
        unsigned char byte = text[p];
        if (p + 1 < end && JapaneseCodeConverter::IsShiftJisPair(text + p)) {
            ++p;
        } else if (byte == ',') {
            return p;
        } else if (byte == '"') {
            ByteBuffer skipped;
            int32_t close =
                p >= unclosed->quoteFrom ? -1 : MailText::ReadQuoted(text, p, end, &skipped);
            if (close < 0) {
                if (p < unclosed->quoteFrom) unclosed->quoteFrom = p;
                int32_t comma = FindAscii(text, Span{p + 1, end}, ',');
                return comma < 0 ? end : comma;
            }
            p = close - 1;
        } else if (byte == '<' && p < unclosed->angleFrom) {
            int32_t close = FindAscii(text, Span{p + 1, end}, '>');
            if (close >= 0)
                p = close;
            else
                unclosed->angleFrom = p;
        }
    }
    return end;
}

// The text between the first opening byte and the next closing byte; false without both.
bool Enclosed(const unsigned char* text, Span span, unsigned char open, unsigned char close,
              Span* inner)
{
    int32_t first = FindAscii(text, span, open);
    if (first < 0) return false;
    int32_t last = FindAscii(text, Span{first + 1, span.end}, close);
    if (last < 0) return false;
    *inner = Span{first + 1, last};
    return true;
}

// The text between the first "<" outside quoted strings and the next ">".
bool AngleAddress(const unsigned char* text, Span item, Span* inner)
{
    for (int32_t p = item.start; p < item.end; ++p) {
        if (p + 1 < item.end && JapaneseCodeConverter::IsShiftJisPair(text + p)) {
            ++p;
        } else if (text[p] == '"') {
            ByteBuffer skipped;
            int32_t close = MailText::ReadQuoted(text, p, item.end, &skipped);
            if (close < 0) break;
            p = close - 1;
        } else if (text[p] == '<') {
            return Enclosed(text, Span{p, item.end}, '<', '>', inner);
        }
    }
    return Enclosed(text, item, '<', '>', inner);
}

// Display name in a piece of an address item: a quoted string (its escapes undone), else
// the text in parentheses (an empty pair gives an empty name), else the trimmed text;
// false when the piece yields nothing.
bool NameIn(const unsigned char* text, Span piece, ByteBuffer* name)
{
    name->Empty();
    int32_t quote = FindAscii(text, piece, '"');
    if (quote >= 0 && MailText::ReadQuoted(text, quote, piece.end, name) >= 0) return true;
    name->Empty();
    Span span;
    if (!Enclosed(text, piece, '(', ')', &span)) {
        span = Trimmed(text, piece);
        if (span.IsEmpty()) return false;
    }
    name->Append(text + span.start, uint32_t(span.end - span.start));
    return true;
}

// Whitespace between two adjacent encoded words is not part of the text (RFC 2047); left
// in, it shows as blanks inside Japanese subjects and names that senders folded.
ByteBuffer JoinEncodedWords(const ByteBuffer& value)
{
    const unsigned char* data = value.GetData();
    int32_t length = int32_t(value.GetLength());
    ByteBuffer joined;
    int32_t copied = 0;
    for (int32_t p = 0; p + 1 < length; ++p) {
        if (data[p] != '?' || data[p + 1] != '=') continue;
        int32_t q = p + 2;
        while (q < length && (data[q] == ' ' || data[q] == '\t')) ++q;
        if (q == p + 2 || q + 1 >= length || data[q] != '=' || data[q + 1] != '?') continue;
        joined.Append(data + copied, uint32_t(p + 2 - copied));
        copied = q;
        p = q - 1;
    }
    joined.Append(data + copied, uint32_t(length - copied));
    return joined;
}

// Takes the NUL bytes out of text from the position from on. The texts a mail gives (subject,
// names, body) are kept and shown up to their first NUL, which would hide all that follows it.
void DropNuls(ByteBuffer* text, uint32_t from)
{
    const uint32_t first = text->Find(static_cast<unsigned char>(0), from);
    if (first == ByteBuffer::kNotFound) return;
    ByteBuffer rest;
    rest.SetGrowStep(text->GetLength() - first);
    for (uint32_t p = first + 1; p < text->GetLength();) {
        uint32_t nul = text->Find(static_cast<unsigned char>(0), p);
        if (nul == ByteBuffer::kNotFound) nul = text->GetLength();
        rest.Append(text->GetData() + p, nul - p);
        p = nul + 1;
    }
    text->Remove(first, text->GetLength() - first);
    text->Append(rest);
}

// rawCharset: the code of raw text outside encoded words (the mail's charset), or empty.
ByteBuffer DecodeWords(const ByteBuffer& value, const ByteBuffer& rawCharset)
{
    ByteBuffer joined = JoinEncodedWords(value);
    ByteBuffer decoded;
    TransferDecoder::DecodeEncodedWords(joined, 0, joined.GetLength(), rawCharset, decoded);
    DropNuls(&decoded, 0);
    return decoded;
}

ByteBuffer ToShiftJis(const ByteBuffer& text, const ByteBuffer& charset)
{
    ByteBuffer converted;
    JapaneseTextConverter::ToShiftJis(text, 0, text.GetLength(), charset, converted);
    return converted;
}

ByteBuffer CharsetOf(const MimeEntity& entity)
{
    ByteBuffer charset;
    entity.FindParameter("charset", &charset);
    return charset;
}

// The first charset that a text part of the mail names, for raw header text.
bool FirstTextCharset(const MimeEntity& entity, ByteBuffer* charset)
{
    if (entity.GetChildCount() == 0)
        return entity.IsText() && entity.FindParameter("charset", charset);
    for (int i = 0; i < entity.GetChildCount(); ++i) {
        if (FirstTextCharset(*entity.GetChild(i), charset)) return true;
    }
    return false;
}

bool IsLineEndByte(unsigned char byte)
{
    return byte == '\r' || byte == '\n';
}

// A line runs up to and including the run of CR and LF bytes that ends it; a line that
// begins with two dots loses the first.
ByteBuffer DotUnstuffed(const unsigned char* data, uint32_t length)
{
    ByteBuffer out;
    out.SetGrowStep(length);
    uint32_t lineStart = 0;
    uint32_t copied = 0;
    while (lineStart < length) {
        if (lineStart + 1 < length && data[lineStart] == '.' && data[lineStart + 1] == '.') {
            out.Append(data + copied, lineStart - copied);
            copied = lineStart + 1;
        }
        uint32_t p = lineStart;
        while (p < length && !IsLineEndByte(data[p])) ++p;
        while (p < length && IsLineEndByte(data[p])) ++p;
        lineStart = p;
    }
    out.Append(data + copied, length - copied);
    return out;
}

// The end of a block of a body read in pieces: about TextReadProgress::kBlock bytes from start,
// behind a whole run of CR and LF bytes that no "=" stands before (which would make its break a
// soft one), else end. A line, a stuffed dot, a soft break and an escape then lie inside one
// block, so that each block is unstuffed and decoded as the whole body would be.
int32_t LineBlockEnd(const unsigned char* text, int32_t start, int32_t end)
{
    if (end - start <= int32_t(TextReadProgress::kBlock)) return end;
    int32_t p = start + int32_t(TextReadProgress::kBlock);
    while (p < end && IsLineEndByte(text[p])) ++p;
    while (p < end) {
        while (p < end && !IsLineEndByte(text[p])) ++p;
        if (p == end) break;
        const bool soft = text[p - 1] == '=';
        while (p < end && IsLineEndByte(text[p])) ++p;
        if (!soft) return p;
    }
    return end;
}

// Hands the body to put dot-unstuffed, in blocks of whole lines, telling progress (when given)
// after each block; stops at a block that could not be held or that put could not take (it
// gives false), so that no later block follows a lost one.
template <typename Put>
void UnstuffedInBlocks(const unsigned char* text, int32_t start, int32_t end,
                       TextReadProgress* progress, Put put)
{
    for (int32_t pos = start; pos < end;) {
        const int32_t blockEnd = LineBlockEnd(text, pos, end);
        const ByteBuffer block = DotUnstuffed(text + pos, uint32_t(blockEnd - pos));
        if (block.HasFailed() || !put(block)) return;
        if (progress) progress->Passed(text + blockEnd);
        pos = blockEnd;
    }
}

// The span without its leading empty lines and trailing line breaks; keepFinalBreak puts
// back the one line break that directly followed the stripped end.
Span StrippedSpan(const unsigned char* data, Span span, bool keepFinalBreak)
{
    int32_t start = span.start;
    while (start < span.end && MailText::IsBreakByte(data[start]))
        start += MailText::BreakLength(data, start, span.end);
    int32_t end = span.end;
    while (end > start) {
        int32_t lineBreak = MailText::BreakBefore(data, start, end);
        if (lineBreak < 0) break;
        end = lineBreak;
    }
    if (keepFinalBreak && end < span.end && end > start)
        end += MailText::BreakLength(data, end, span.end);
    return Span{start, end};
}

ByteBuffer StrippedOfEmptyLines(const ByteBuffer& text, bool keepFinalBreak)
{
    Span span = StrippedSpan(text.GetData(), Span{0, int32_t(text.GetLength())}, keepFinalBreak);
    return ByteBuffer(text.GetData() + span.start, uint32_t(span.end - span.start));
}

// The body dot-unstuffed and stripped of leading and trailing empty lines.
ByteBuffer UnstuffedText(const unsigned char* text, Span body, bool keepFinalBreak,
                         TextReadProgress* progress)
{
    ByteBuffer unstuffed;
    unstuffed.SetGrowStep(uint32_t(body.end - body.start));
    UnstuffedInBlocks(text, body.start, body.end, progress,
                      [&](const ByteBuffer& block) { return unstuffed.Append(block); });
    return StrippedOfEmptyLines(unstuffed, keepFinalBreak);
}

// True when a line of the body, as dot-unstuffing reads lines, begins with two dots.
bool HasStuffedLine(const unsigned char* data, Span body)
{
    for (int32_t p = body.start; p + 1 < body.end; ++p) {
        const void* dot = std::memchr(data + p, '.', size_t(body.end - 1 - p));
        if (!dot) return false;
        p = int32_t(static_cast<const unsigned char*>(dot) - data);
        if (data[p + 1] == '.' && (p == body.start || data[p - 1] == '\r' || data[p - 1] == '\n'))
            return true;
    }
    return false;
}

// Appends the text converted to Shift_JIS and stripped of leading and trailing empty lines,
// behind a line break when out holds text already; nothing when it comes out empty. It is
// converted straight into out and stripped there.
void AppendConverted(ByteBuffer* out, const unsigned char* data, uint32_t length,
                     const ByteBuffer& charset, TextReadProgress* progress = nullptr)
{
    const uint32_t mark = out->GetLength();
    if (mark != 0) out->Append("\r\n", 2);
    const uint32_t from = out->GetLength();
    JapaneseTextConverter::AppendShiftJis(data, length, charset, *out, progress);
    DropNuls(out, from);
    Span text = StrippedSpan(out->GetData(), Span{int32_t(from), int32_t(out->GetLength())}, false);
    if (text.IsEmpty()) {
        out->Remove(mark, out->GetLength() - mark);
        return;
    }
    out->Remove(uint32_t(text.end), out->GetLength() - uint32_t(text.end));
    out->Remove(from, uint32_t(text.start) - from);
}

MailString* NewString(const ByteBuffer& bytes)
{
    MailString* string = new (std::nothrow) MailString;
    if (string && !bytes.IsEmpty())
        string->Append(reinterpret_cast<const char*>(bytes.GetData()), int(bytes.GetLength()));
    return string;
}

// Hands a name and its data to the two lists, or neither when either is missing.
void AddPair(PtrArray* names, PtrArray* data, ByteBuffer* name, ByteBuffer* bytes)
{
    if (!name || !bytes || name->HasFailed() || bytes->HasFailed()) {
        delete name;
        delete bytes;
        return;
    }
    names->Add(name);
    data->Add(bytes);
}

// A text file in a code other than the Japanese ones keeps its bytes, which code page 932
// could not all hold; one in a Japanese code (or an unnamed one) becomes Shift_JIS as the body.
bool ConvertsTextFile(const MailCharset& charset)
{
    switch (charset.GetKind()) {
    case MailCharset::kUnknown:
    case MailCharset::kDetected:
    case MailCharset::kShiftJis:
    case MailCharset::kEucJp: return true;
    default: return false;
    }
}

// A part without a Content-Type, or with one that cannot be read, is text/plain (RFC 2045);
// a multipart part whose boundary never came is read as text too.
bool IsShownAsText(const MimeEntity& entity)
{
    ByteBuffer type;
    ByteBuffer subtype;
    if (!entity.GetMediaType(&type, &subtype)) return true;
    return type == ByteBuffer("text") || type == ByteBuffer("multipart");
}

// The name of a part that names none: "attachment" with its subtype as the extension where
// the subtype is a short word, else ".bin".
ByteBuffer UnnamedPartName(const MimeEntity& entity)
{
    ByteBuffer type;
    ByteBuffer subtype;
    ByteBuffer name("attachment.");
    if (!entity.GetMediaType(&type, &subtype) || subtype == ByteBuffer("plain"))
        return name + ByteBuffer("txt");
    if (subtype == ByteBuffer("rfc822")) return name + ByteBuffer("eml");
    bool word = subtype.GetLength() <= 8;
    for (uint32_t i = 0; i < subtype.GetLength() && word; ++i) {
        const unsigned char byte = subtype[i];
        word = (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
    }
    return name + (word ? subtype : ByteBuffer("bin"));
}

// Where the mail's header begins: behind a UTF-8 byte order mark and behind a mailbox
// separator line ("From " and an address and a date) that a field follows, with which mailbox
// files, servers and gateways hand mail on. Read as the header's first line, either ends the
// header there and shows it as body text. A text that only begins with the word stays whole.
int32_t HeaderStart(const unsigned char* text, int32_t length)
{
    int32_t start = 0;
    if (length >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) start = 3;
    if (length - start < 5 || std::memcmp(text + start, "From ", 5) != 0) return start;
    const int32_t next = MailText::NextHeaderLineStart(text, start, length);
    int32_t p = next;
    while (p < length && text[p] > 0x20 && text[p] < 0x7F && text[p] != ':') ++p;
    return p > next && p < length && text[p] == ':' ? next : start;
}

}  // namespace

MailParser::~MailParser()
{
    delete root_;
}

void MailParser::Parse(const MailString* text)
{
    if (!text) return;
    Parse(reinterpret_cast<const unsigned char*>(text->GetData()), text->GetLength());
}

void MailParser::Parse(const unsigned char* text, int32_t length)
{
    if (!text && length > 0) return;
    delete root_;
    root_ = nullptr;
    text_ = text;
    length_ = length < 0 ? 0 : length;
    root_ = new (std::nothrow) MimeEntity(text_, HeaderStart(text_, length_), length_);
    ownMail_ = false;
    headerCharset_ = HeaderCharset();
    const HeaderField* mailer = root_ ? root_->FindField("X-Mailer") : nullptr;
    if (mailer) {
        Span value = Trimmed(text_, Span{mailer->GetValueStart(), mailer->GetValueEnd()});
        ownMail_ = MailText::FindNoCase(text_, value.start, value.end, kOwnMailer) == value.start;
    }
}

ByteBuffer MailParser::Range(int32_t start, int32_t end) const
{
    if (end <= start) return ByteBuffer();
    return ByteBuffer(text_ + start, uint32_t(end - start));
}

// Unfolding takes out the line breaks only: the blank or tab that begins a continuation line
// is part of the value (RFC 5322 2.2.3). Our own mails fold a long subject inside a word behind
// a tab, which their readers have always taken out with the breaks.
ByteBuffer MailParser::Unfolded(const HeaderField& field) const
{
    ByteBuffer value;
    for (int32_t p = field.GetValueStart(); p < field.GetValueEnd(); ++p) {
        unsigned char byte = text_[p];
        if (!MailText::IsBreakByte(byte) && !(ownMail_ && byte == '\t')) value.Append(byte);
    }
    return value;
}

void MailParser::GetAddresses(const MailString& fieldName, PtrArray* names,
                              PtrArray* addresses) const
{
    if (!root_ || !names || !addresses) return;
    const HeaderField* field = root_->FindField(fieldName.GetData());
    if (!field) return;
    ByteBuffer value = Unfolded(*field);
    const ByteBuffer& rawCharset = headerCharset_;
    const unsigned char* data = value.GetData();
    int32_t length = int32_t(value.GetLength());
    int32_t itemStart = 0;
    Unclosed unclosed;
    while (itemStart <= length) {
        int32_t itemEnd = ItemEnd(data, itemStart, length, &unclosed);
        Span item{itemStart, itemEnd};
        itemStart = item.end + 1;

        Span address{0, 0};
        Span before{item.start, item.start};
        Span after{item.end, item.end};
        bool hasAddress = false;
        Span angle;
        int32_t at = FindAscii(data, item, '@');
        if (AngleAddress(data, item, &angle)) {
            address = angle;
            before = Span{item.start, angle.start - 1};
            after = Span{angle.end + 1, item.end};
            hasAddress = true;
        } else if (at >= 0) {
            int32_t runStart = at;
            while (runStart > item.start && IsAddressByte(data[runStart - 1])) --runStart;
            int32_t runEnd = at + 1;
            while (runEnd < item.end && IsAddressByte(data[runEnd])) ++runEnd;
            address = Span{runStart, runEnd};
            before = Span{item.start, runStart};
            after = Span{runEnd, item.end};
            hasAddress = true;
        }
        ByteBuffer name;
        bool hasName = hasAddress ? (NameIn(data, before, &name) || NameIn(data, after, &name))
                                  : NameIn(data, item, &name);
        ByteBuffer decodedName;
        if (hasName && !name.IsEmpty()) decodedName = DecodeWords(name, rawCharset);
        ByteBuffer addressBytes;
        if (!address.IsEmpty())
            addressBytes = ByteBuffer(data + address.start, uint32_t(address.end - address.start));
        if (!decodedName.IsEmpty() || !addressBytes.IsEmpty()) {
            MailString* nameString = NewString(decodedName);
            MailString* addressString = NewString(addressBytes);
            if (nameString && addressString) {
                names->Add(nameString);
                addresses->Add(addressString);
            } else {
                delete nameString;
                delete addressString;
            }
        }
        if (itemEnd >= length) break;
    }
}

ByteBuffer MailParser::HeaderCharset() const
{
    ByteBuffer charset;
    if (!root_) return charset;
    if (!root_->FindParameter("charset", &charset)) FirstTextCharset(*root_, &charset);
    return charset;
}

void MailParser::GetSubject(MailString* out) const
{
    if (!root_ || !out) return;
    const HeaderField* field = root_->FindField("Subject");
    if (!field) return;
    ByteBuffer value = Trimmed(Unfolded(*field));
    if (value.IsEmpty()) return;
    ByteBuffer decoded = DecodeWords(value, headerCharset_);
    out->Empty();
    if (!decoded.IsEmpty())
        out->Append(reinterpret_cast<const char*>(decoded.GetData()), int(decoded.GetLength()));
}

void MailParser::GetBody(MailString* out, PtrArray* names, PtrArray* data) const
{
    if (!root_ || !out || !names || !data) return;
    ByteBuffer text;
    PtrArray nameBuffers;
    PtrArray dataBuffers;
    CollectBody(*root_, &text, &nameBuffers, &dataBuffers);
    if (!text.IsEmpty())
        out->Append(reinterpret_cast<const char*>(text.GetData()), int(text.GetLength()));
    for (int i = 0; i < nameBuffers.GetSize(); ++i) {
        names->Add(NewString(*static_cast<ByteBuffer*>(nameBuffers.GetAt(i))));
        data->Add(NewString(*static_cast<ByteBuffer*>(dataBuffers.GetAt(i))));
        delete static_cast<ByteBuffer*>(nameBuffers.GetAt(i));
        delete static_cast<ByteBuffer*>(dataBuffers.GetAt(i));
    }
}

void MailParser::GetBodyBuffers(ByteBuffer* out, PtrArray* names, PtrArray* data) const
{
    if (!root_ || !out || !names || !data) return;
    CollectBody(*root_, out, names, data);
}

void MailParser::CollectBody(const MimeEntity& entity, ByteBuffer* out, PtrArray* names,
                             PtrArray* data) const
{
    int children = entity.GetChildCount();
    if (children == 0) {
        HandleSinglePart(entity, out, names, data);
        return;
    }
    if (!entity.ProcessesAllChildren()) children = 1;
    // A digest's part without a type is a message (RFC 2046): an attachment beside the
    // others, or the text where it is the digest's only part.
    const bool messages = entity.IsDigest() && children > 1;
    for (int i = 0; i < children; ++i) {
        const MimeEntity& child = *entity.GetChild(i);
        if (messages && child.GetChildCount() == 0 && !child.FindField("Content-Type"))
            HandleMessage(child, names, data);
        else
            CollectBody(child, out, names, data);
    }
}

void MailParser::HandleMessage(const MimeEntity& entity, PtrArray* names, PtrArray* data) const
{
    ByteBuffer name;
    if (!ParameterName(entity, "Content-Disposition", "filename", &name) &&
        !DescriptionName(entity, &name))
        name = ByteBuffer("attachment.eml");
    HandleAttachment(entity, name, names, data);
}

void MailParser::HandleSinglePart(const MimeEntity& entity, ByteBuffer* out, PtrArray* names,
                                  PtrArray* data) const
{
    if (HandleUuencoded(entity, out, names, data)) return;
    // The disposition's file name holds where the type names another (RFC 2183).
    ByteBuffer name;
    if (ParameterName(entity, "Content-Disposition", "filename", &name) ||
        ParameterName(entity, "Content-Type", "name", &name)) {
        HandleAttachment(entity, name, names, data);
        return;
    }
    // Text that names no file is shown, a description notwithstanding, unless its disposition
    // makes it an attachment; a part of another type is an attachment, named or not.
    if (IsShownAsText(entity) && !entity.IsAttachmentDisposition()) {
        HandleText(entity, out);
        return;
    }
    if (!DescriptionName(entity, &name)) name = UnnamedPartName(entity);
    HandleAttachment(entity, name, names, data);
}

bool MailParser::HandleUuencoded(const MimeEntity& entity, ByteBuffer* out, PtrArray* names,
                                 PtrArray* data) const
{
    ByteBuffer collected;
    int32_t position = entity.GetBodyStart();
    int32_t bodyEnd = entity.GetBodyEnd();
    // The body starts at the line break before its first line, so every begin line
    // follows a line feed; a body without one is not read line by line.
    if (MailText::Find(text_, position, bodyEnd, "\nbegin ", 7, false) < 0) return false;
    bool found = false;
    while (position < bodyEnd) {
        int start = position;
        int end = bodyEnd;
        MailString blockName;
        MailString blockData;
        if (!UuCodec::FindBlock(reinterpret_cast<const char*>(text_), length_, start, end,
                                blockName, blockData) ||
            end <= position)
            break;
        found = true;
        AddPair(names, data,
                new (std::nothrow) ByteBuffer(blockName.GetData(), uint32_t(blockName.GetLength())),
                new (std::nothrow)
                    ByteBuffer(blockData.GetData(), uint32_t(blockData.GetLength())));
        collected.Append(Range(position, start));
        position = end;
    }
    if (!found) return false;
    // Text after the last block is body text as much as the text before it.
    collected.Append(Range(position, bodyEnd));
    ByteBuffer unstuffed = DotUnstuffed(collected.GetData(), collected.GetLength());
    AppendConverted(out, unstuffed.GetData(), unstuffed.GetLength(), CharsetOf(entity));
    return true;
}

void MailParser::HandleAttachment(const MimeEntity& entity, const ByteBuffer& name, PtrArray* names,
                                  PtrArray* data) const
{
    int32_t start = entity.GetBodyStart();
    int32_t end = entity.GetBodyEnd();
    // The body begins at the line break of the blank line that ends the header; that
    // break separates header and data and is not part of the file.
    start += MailText::BreakLength(text_, start, end);
    // The header is read before the body: the holder of the text may give the body's
    // memory back as it is read, and the header's page with it.
    const ByteBuffer charset = CharsetOf(entity);
    const bool convertsText = entity.IsText() && ConvertsTextFile(MailCharset::Of(charset));
    const int encoding = entity.GetTransferEncoding();
    ByteBuffer* bytes = new (std::nothrow) ByteBuffer;
    if (!bytes) return;
    // No decoding makes data longer than its text: the first block holds it all.
    bytes->SetGrowStep(uint32_t(end - start));
    switch (encoding) {
    case 1: {
        ByteBuffer decoded;
        UnstuffedInBlocks(text_, start, end, progress_, [&](const ByteBuffer& block) {
            TransferDecoder::DecodeQuotedPrintable(block, 0, block.GetLength(), decoded);
            return !decoded.HasFailed() && bytes->Append(decoded);
        });
        break;
    }
    case 2:
        // Decoded from the text straight into the attachment's buffer. Base64 skips line
        // breaks and stops at "=", so the empty lines around the data change nothing.
        TransferDecoder::DecodeBase64(text_ + start, uint32_t(end - start), *bytes, progress_);
        break;
    default:
        UnstuffedInBlocks(text_, start, end, progress_,
                          [&](const ByteBuffer& block) { return bytes->Append(block); });
        break;
    }
    if (convertsText) *bytes = ToShiftJis(*bytes, charset);
    AddPair(names, data, new (std::nothrow) ByteBuffer(name), bytes);
}

void MailParser::HandleText(const MimeEntity& entity, ByteBuffer* out) const
{
    const Span body{entity.GetBodyStart(), entity.GetBodyEnd()};
    const ByteBuffer charset = CharsetOf(entity);
    ByteBuffer decoded;
    switch (entity.GetTransferEncoding()) {
    case 1: {
        ByteBuffer stripped = UnstuffedText(text_, body, true, progress_);
        TransferDecoder::DecodeQuotedPrintable(stripped, 0, stripped.GetLength(), decoded);
        break;
    }
    case 2: {
        Span stripped = StrippedSpan(text_, body, true);
        TransferDecoder::DecodeBase64(text_ + stripped.start,
                                      uint32_t(stripped.end - stripped.start), decoded, progress_);
        break;
    }
    default:
        // Text in UTF-16 has no lines of bytes to unstuff or strip: it is converted first.
        if (!MailCharset::Of(charset).IsAsciiCompatible()) {
            decoded =
                Range(body.start + MailText::BreakLength(text_, body.start, body.end), body.end);
            break;
        }
        if (HasStuffedLine(text_, body)) {
            decoded = UnstuffedText(text_, body, false, progress_);
            break;
        }
        // Nothing to unstuff: the text is converted from where it lies in the mail.
        Span stripped = StrippedSpan(text_, body, false);
        AppendConverted(out, text_ + stripped.start, uint32_t(stripped.end - stripped.start),
                        charset, progress_);
        return;
    }
    AppendConverted(out, decoded.GetData(), decoded.GetLength(), charset);
}

bool MailParser::ParameterName(const MimeEntity& entity, const char* fieldName, const char* key,
                               ByteBuffer* name) const
{
    for (int i = 0; i < entity.GetFieldCount(); ++i) {
        const HeaderField& field = *entity.GetField(i);
        if (!field.NameIs(fieldName)) continue;
        ByteBuffer value;
        ByteBuffer charset;
        if (!HeaderParameters(text_, field.GetValueStart(), field.GetValueEnd())
                 .Find(key, &value, &charset) ||
            value.IsEmpty())
            continue;
        // A name in the extended form carries its charset; a plain one may hold encoded words.
        *name = charset.IsEmpty() ? DecodeWords(value, ByteBuffer()) : ToShiftJis(value, charset);
        DropNuls(name, 0);
        return true;
    }
    return false;
}

bool MailParser::DescriptionName(const MimeEntity& entity, ByteBuffer* name) const
{
    for (int i = 0; i < entity.GetFieldCount(); ++i) {
        const HeaderField& field = *entity.GetField(i);
        if (!field.NameIs("Content-Description")) continue;
        ByteBuffer value = Unfolded(field);
        const unsigned char* data = value.GetData();
        Span whole{0, int32_t(value.GetLength())};
        Span inner;
        Span description = Trimmed(data, whole);
        if (Enclosed(data, whole, '(', ')', &inner)) {
            description = Trimmed(data, Span{0, inner.start - 1});
            if (description.IsEmpty()) description = Trimmed(data, Span{inner.end + 1, whole.end});
        }
        if (!description.IsEmpty()) {
            *name = DecodeWords(
                ByteBuffer(data + description.start, uint32_t(description.end - description.start)),
                ByteBuffer());
            return true;
        }
    }
    return false;
}

void MailParser::FreeStrings(PtrArray* strings)
{
    if (!strings) return;
    for (int i = 0; i < strings->GetSize(); ++i) delete static_cast<MailString*>(strings->GetAt(i));
    strings->RemoveAll();
}

void MailParser::ToBuffers(PtrArray* strings, PtrArray* buffers)
{
    if (!strings || !buffers) return;
    for (int i = 0; i < strings->GetSize(); ++i) {
        const MailString* string = static_cast<const MailString*>(strings->GetAt(i));
        ByteBuffer* buffer =
            string ? new (std::nothrow) ByteBuffer(string->GetData(), uint32_t(string->GetLength()))
                   : nullptr;
        buffers->Add(buffer);
    }
    FreeStrings(strings);
}
