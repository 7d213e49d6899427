#include "plugins/messages/mailtransport/TransferDecoder.h"

#include "plugins/messages/mailtransport/Base64Codec.h"
#include "plugins/messages/mailtransport/JapaneseTextConverter.h"
#include "plugins/messages/mailtransport/MailCharset.h"
#include "plugins/messages/mailtransport/TextReadProgress.h"
#include "plugins/messages/mailtransport/Utf8ToShiftJis.h"

#include <cstring>

namespace {

int HexValue(unsigned char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// A soft line break is "=" at the end of a line, whether the line ends in CR LF or, as in
// mail stored with bare line feeds, in LF alone.
void RemoveSoftBreaks(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out)
{
    const unsigned char* data = text.GetData();
    uint32_t copied = start;
    uint32_t pos = start;
    while (pos < end) {
        const void* hit = std::memchr(data + pos, '=', end - pos);
        if (hit == nullptr) {
            break;
        }
        uint32_t equals = static_cast<uint32_t>(static_cast<const unsigned char*>(hit) - data);
        uint32_t breakLength = 0;
        if (end - equals >= 3 && data[equals + 1] == '\r' && data[equals + 2] == '\n') {
            breakLength = 2;
        } else if (end - equals >= 2 && data[equals + 1] == '\n') {
            breakLength = 1;
        }
        pos = equals + 1;
        if (breakLength == 0) {
            continue;
        }
        out.Append(data + copied, equals - copied);
        pos += breakLength;
        copied = pos;
    }
    out.Append(data + copied, end - copied);
}

void DecodeEscapes(const ByteBuffer& text, ByteBuffer& out)
{
    const unsigned char* data = text.GetData();
    uint32_t length = text.GetLength();
    uint32_t pos = 0;
    while (pos < length) {
        uint32_t equals = text.Find(static_cast<unsigned char>('='), pos, length);
        uint32_t copyEnd = equals == ByteBuffer::kNotFound ? length : equals;
        out.Append(data + pos, copyEnd - pos);
        if (equals == ByteBuffer::kNotFound) {
            return;
        }
        int high = length - equals >= 3 ? HexValue(data[equals + 1]) : -1;
        int low = length - equals >= 3 ? HexValue(data[equals + 2]) : -1;
        if (high < 0 || low < 0) {
            out.Append('=');
            pos = equals + 1;
            continue;
        }
        out.Append(static_cast<unsigned char>(high * 16 + low));
        pos = equals + 3;
    }
}

// The Q form of an encoded word: quoted-printable in which "_" stands for the blank.
void DecodeQ(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out)
{
    if (end > text.GetLength()) {
        end = text.GetLength();
    }
    ByteBuffer blanked;
    for (uint32_t pos = start; pos < end; ++pos) {
        blanked.Append(text[pos] == '_' ? static_cast<unsigned char>(' ') : text[pos]);
    }
    TransferDecoder::DecodeQuotedPrintable(blanked, 0, blanked.GetLength(), out);
}

// The longest charset name read in an encoded word.
const uint32_t kMaxCharsetName = 64;

// An encoded word "=?charset?B?text?=" or "=?charset?Q?text?=" of a charset that MailCharset
// knows.
struct EncodedWord {
    MailCharset charset;
    bool base64;
    uint32_t textStart;
    uint32_t textEnd;
    uint32_t end;  // behind its "?="
};

// The first "?=" at or after a position. Found once for each stretch of the text, however many
// word openings stand before it: a header of many openings without their ends costs no more
// than one pass.
class CloseFinder {
public:
    explicit CloseFinder(const ByteBuffer& text, uint32_t end) : text_(text), end_(end) {}

    uint32_t From(uint32_t from)
    {
        if (searched_ && from >= searchedFrom_ &&
            (found_ == ByteBuffer::kNotFound || from <= found_))
            return found_;
        // An opening a little before the last search: only the bytes up to it are new.
        if (searched_ && from < searchedFrom_) {
            uint32_t before =
                text_.Find("?=", from, searchedFrom_ + 1 < end_ ? searchedFrom_ + 1 : end_);
            return before != ByteBuffer::kNotFound ? before : found_;
        }
        searched_ = true;
        searchedFrom_ = from;
        found_ = text_.Find("?=", from, end_);
        return found_;
    }

private:
    const ByteBuffer& text_;
    uint32_t end_;
    bool searched_ = false;
    uint32_t searchedFrom_ = 0;
    uint32_t found_ = ByteBuffer::kNotFound;
};

// The word whose "=?" stands at open; false when none does.
bool ReadWord(const ByteBuffer& text, uint32_t open, uint32_t end, CloseFinder& closes,
              EncodedWord* word)
{
    const unsigned char* data = text.GetData();
    const uint32_t nameStart = open + 2;
    uint32_t nameEnd = nameStart;
    while (nameEnd < end && data[nameEnd] != '?' && data[nameEnd] > ' ' &&
           nameEnd - nameStart < kMaxCharsetName)
        ++nameEnd;
    if (nameEnd == nameStart || end - nameEnd < 3 || data[nameEnd] != '?' ||
        data[nameEnd + 2] != '?')
        return false;
    const unsigned char encoding = data[nameEnd + 1];
    if (encoding != 'B' && encoding != 'b' && encoding != 'Q' && encoding != 'q') return false;
    word->charset = MailCharset::Of(data + nameStart, nameEnd - nameStart);
    if (word->charset.GetKind() == MailCharset::kUnknown) return false;
    word->base64 = encoding == 'B' || encoding == 'b';
    word->textStart = nameEnd + 3;
    word->textEnd = closes.From(word->textStart);
    if (word->textEnd == ByteBuffer::kNotFound) return false;
    word->end = word->textEnd + 2;
    return true;
}

// Raw header text: well-formed UTF-8 is read as UTF-8 (RFC 6532) whatever code the mail's text
// is in; other text in the code that names, or by the detection.
void AppendRaw(const unsigned char* data, uint32_t length, const MailCharset& rawCharset,
               ByteBuffer& out)
{
    if (length == 0) return;
    // ASCII without a JIS escape or shift is the same in every code read here: the names of a
    // long address field are mostly such, and are copied without converting.
    bool plain = true;
    for (uint32_t i = 0; i < length && plain; ++i)
        plain = data[i] < 0x80 && data[i] != 0x1B && data[i] != 0x0E && data[i] != 0x0F;
    if (plain) {
        out.Append(data, length);
        return;
    }
    ByteBuffer raw(data, length);
    ByteBuffer converted;
    if (Utf8ToShiftJis::IsUtf8Text(data, length))
        JapaneseTextConverter::Utf8ToShiftJis(raw, 0, length, converted);
    else
        JapaneseTextConverter::ToShiftJis(raw, 0, length, rawCharset, converted);
    out.Append(converted);
}

// The bytes of adjacent words of one charset, converted together: a word may end inside a
// character, or inside an ISO-2022-JP run that the next word closes.
struct WordRun {
    MailCharset charset;
    ByteBuffer bytes;
    bool open = false;

    void Flush(ByteBuffer& out)
    {
        if (!open) return;
        ByteBuffer converted;
        JapaneseTextConverter::ToShiftJis(bytes, 0, bytes.GetLength(), charset, converted);
        out.Append(converted);
        bytes.Empty();
        open = false;
    }
};

}  // namespace

void TransferDecoder::DecodeBase64(const ByteBuffer& text, uint32_t start, uint32_t end,
                                   ByteBuffer& out)
{
    if (end > text.GetLength()) {
        end = text.GetLength();
    }
    if (start >= end) {
        out.Empty();
        return;
    }
    DecodeBase64(text.GetData() + start, end - start, out);
}

void TransferDecoder::DecodeBase64(const unsigned char* text, uint32_t length, ByteBuffer& out,
                                   TextReadProgress* progress)
{
    out.Empty();
    if (length == 0) {
        return;
    }
    // Decoded straight into out, in one block of the largest size the data can have.
    if (out.GetCapacity() < length / 4 * 3 + 4) {
        out.SetGrowStep(length / 4 * 3 + 4);
    }
    unsigned char* room = out.Reserve(length / 4 * 3 + 4);
    if (room == nullptr) {
        return;
    }
    Base64Codec::DecodeState state;
    uint32_t written = 0;
    TextReadProgress::InBlocks(
        text, length, progress, [&](const unsigned char* block, uint32_t size) {
            written += Base64Codec::DecodeBlock(reinterpret_cast<const char*>(block), size,
                                                room + written, &state);
            return true;
        });
    written += static_cast<uint32_t>(Base64Codec::FinishDecode(state, room + written));
    out.Grow(written);
}

void TransferDecoder::DecodeQuotedPrintable(const ByteBuffer& text, uint32_t start, uint32_t end,
                                            ByteBuffer& out)
{
    out.Empty();
    if (end > text.GetLength()) {
        end = text.GetLength();
    }
    if (start >= end) {
        return;
    }
    if (text[end - 1] == '=') {
        --end;
    }
    ByteBuffer joined;
    RemoveSoftBreaks(text, start, end, joined);
    DecodeEscapes(joined, out);
}

void TransferDecoder::DecodeEncodedWords(const ByteBuffer& text, uint32_t start, uint32_t end,
                                         ByteBuffer& out)
{
    DecodeEncodedWords(text, start, end, ByteBuffer(), out);
}

void TransferDecoder::DecodeEncodedWords(const ByteBuffer& text, uint32_t start, uint32_t end,
                                         const ByteBuffer& rawCharset, ByteBuffer& out)
{
    out.Empty();
    if (start >= end || end > text.GetLength()) {
        return;
    }
    // Header text is never in UTF-16, which has no ASCII bytes, nor in UTF-7, whose "+" is
    // a plain character in headers.
    MailCharset raw = MailCharset::Of(rawCharset);
    if (!raw.IsAsciiCompatible() || raw.GetKind() == MailCharset::kUtf7) raw = MailCharset();
    CloseFinder closes(text, end);
    WordRun run;
    ByteBuffer decoded;
    uint32_t copied = start;
    for (uint32_t pos = start;;) {
        const uint32_t open = text.Find("=?", pos, end);
        if (open == ByteBuffer::kNotFound) break;
        EncodedWord word;
        if (!ReadWord(text, open, end, closes, &word)) {
            pos = open + 1;
            continue;
        }
        if (open > copied || (run.open && run.charset != word.charset)) run.Flush(out);
        AppendRaw(text.GetData() + copied, open - copied, raw, out);
        if (word.base64)
            DecodeBase64(text, word.textStart, word.textEnd, decoded);
        else
            DecodeQ(text, word.textStart, word.textEnd, decoded);
        run.charset = word.charset;
        run.open = true;
        run.bytes.Append(decoded);
        pos = copied = word.end;
    }
    run.Flush(out);
    AppendRaw(text.GetData() + copied, end - copied, raw, out);
}
