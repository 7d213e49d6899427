#include "plugins/messages/mailtransport/MailMessage.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "plugins/messages/model/ValueArray.h"
#include "plugins/messages/mailtransport/HeaderField.h"
#include "plugins/messages/mailtransport/HeaderParameters.h"
#include "plugins/messages/mailtransport/MailClock.h"
#include "plugins/messages/mailtransport/MailText.h"

namespace {

const char kTerminator[] = "\r\n.\r\n";

// Position of the last "\r\n.\r\n" of text, or its length when there is none.
uint32_t TerminatorOrEnd(const ByteBuffer& text)
{
    if (text.GetLength() < 5) return text.GetLength();
    uint32_t at = text.ReverseFind(kTerminator);
    return at == ByteBuffer::kNotFound ? text.GetLength() : at;
}

// The first end bytes of text with the transparency dot taken out of every "\r\n..".
ByteBuffer Unstuffed(const ByteBuffer& text, uint32_t end)
{
    const unsigned char* data = text.GetData();
    ByteBuffer out;
    out.SetGrowStep(end);
    uint32_t copied = 0;
    for (uint32_t i = 0; i + 3 < end; ++i) {
        if (data[i] == '\r' && data[i + 1] == '\n' && data[i + 2] == '.' && data[i + 3] == '.') {
            out.Append(data + copied, i + 3 - copied);
            copied = i + 4;
            i += 3;
        }
    }
    out.Append(data + copied, end - copied);
    return out;
}

// Ends of the pieces of the first length bytes of text: each piece but a line longer than a
// piece ends behind a CR LF, and each piece, once its lines are dot-stuffed, is at most
// pieceSize bytes.
void CutAtLineEnds(const ByteBuffer& text, uint32_t length, uint32_t pieceSize, ValueArray* cuts)
{
    const unsigned char* data = text.GetData();
    uint32_t pieceBytes = 0;
    uint32_t lineStart = 0;
    while (lineStart < length) {
        uint32_t lineBreak = text.Find("\r\n", lineStart, length);
        uint32_t lineEnd = lineBreak == ByteBuffer::kNotFound ? length : lineBreak + 2;
        uint32_t lineBytes = lineEnd - lineStart + (data[lineStart] == '.' ? 1 : 0);
        if (pieceBytes > 0 && pieceBytes + lineBytes > pieceSize) {
            cuts->Add(int32_t(lineStart));
            pieceBytes = 0;
        }
        // A line longer than a piece is cut inside, never between CR and LF and never
        // in front of a dot (which the part would stuff and the join keep).
        while (lineBytes > pieceSize) {
            uint32_t cut = lineStart + pieceSize - 1;
            while (cut > lineStart + 1 && (data[cut] == '\n' || data[cut] == '.')) --cut;
            cuts->Add(int32_t(cut));
            lineBytes -= cut - lineStart;
            lineStart = cut;
        }
        pieceBytes += lineBytes;
        lineStart = lineEnd;
    }
    cuts->Add(int32_t(length));
}

void AddPiece(PtrArray* out, const ByteBuffer& piece)
{
    ByteBuffer* copy = new (std::nothrow) ByteBuffer(piece);
    if (copy) out->Add(copy);
}

// Hands a part that was built in its own block to the list, which owns it then.
void AddPart(PtrArray* out, ByteBuffer* part)
{
    if (out->Add(part) < 0) delete part;
}

}  // namespace

void MailMessage::SplitMessage(const ByteBuffer& text, PtrArray* out, uint32_t pieceSize) const
{
    if (!out) return;
    if (pieceSize == 0 || pieceSize > kPieceSize) pieceSize = kPieceSize;
    uint32_t end = TerminatorOrEnd(text);
    uint32_t headerEnd = text.Find("MIME-Version", 0, end);
    // A small mail goes out unchanged; so does one without the MIME header line that the
    // part headers are built from (pieces without a part header would not be mails).
    if (end <= pieceSize || headerEnd == ByteBuffer::kNotFound) {
        AddPiece(out, text);
        return;
    }
    // The stuffed text is unstuffed, cut at line ends and each part stuffed on its own: a
    // cut inside "\r\n.." would end the SMTP data early and lose the line's dot. A text
    // with no stuffed line is its own plain form and is cut where it lies.
    ByteBuffer unstuffed;
    bool stuffed = text.Find("\r\n..", 0, end) != ByteBuffer::kNotFound;
    if (stuffed) unstuffed = Unstuffed(text, end);
    const ByteBuffer& plain = stuffed ? unstuffed : text;
    uint32_t plainEnd = stuffed ? unstuffed.GetLength() : end;
    uint32_t plainHeaderEnd = plain.Find("MIME-Version", 0, plainEnd);
    ByteBuffer header(plain.GetData(), plainHeaderEnd);
    header.Append("MIME-Version: 1.0\r\nContent-Transfer-Encoding: 7bit\r\n");

    ValueArray cuts(10);
    CutAtLineEnds(plain, plainEnd, pieceSize, &cuts);
    ByteBuffer setId;
    FormatHex(static_cast<uint32_t>(MailClock::Now()), 8, &setId);
    setId.Append('.');
    FormatHex(MailClock::TickCount(), 8, &setId);

    uint32_t total = static_cast<uint32_t>(cuts.GetCount());
    uint32_t pieceStart = 0;
    for (uint32_t n = 1; n <= total; ++n) {
        uint32_t pieceEnd = static_cast<uint32_t>(cuts.GetAt(int32_t(n - 1)));
        ByteBuffer* part = new (std::nothrow) ByteBuffer;
        if (!part) return;
        // One block for the whole part: its headers, the piece and the endings.
        part->SetGrowStep(header.GetLength() + setId.GetLength() + 128 + (pieceEnd - pieceStart));
        part->Append(header);
        part->Append("Content-Type: message/partial; number=");
        FormatDecimal(n, 0, part);
        part->Append("; total=");
        FormatDecimal(total, 0, part);
        part->Append("; id=\"");
        part->Append(setId);
        part->Append("\"\r\n\r\n");
        part->Append(plain.GetData() + pieceStart, pieceEnd - pieceStart);
        // A piece that ends in CR LF gets one more, which the join takes off again; a piece
        // cut inside a line longer than a piece gets none: the terminator's own CR LF ends
        // it, and the join, taking the text up to the terminator, adds nothing to the line.
        if (pieceEnd - pieceStart >= 2 && plain.GetAt(pieceEnd - 2) == '\r' &&
            plain.GetAt(pieceEnd - 1) == '\n')
            part->Append("\r\n");
        StuffDots(part);
        part->Append(kTerminator);
        AddPart(out, part);
        pieceStart = pieceEnd;
    }
}

namespace {

// Start of the first Content-Type field of the mail's own header (not one quoted in its
// body), or -1; headerEnd receives the end of that header.
int32_t TopContentType(const unsigned char* text, int32_t length, int32_t* headerEnd)
{
    int32_t end = 0;
    while (end < length && !MailText::IsBreakByte(text[end]))
        end = MailText::NextLineStart(text, end, length);
    *headerEnd = end;
    for (int32_t pos = 0; pos < end;) {
        HeaderField field(text, pos, end);
        if (field.NameIs("Content-Type")) return pos;
        pos = field.GetFieldEnd();
    }
    return -1;
}

// 1 to 8 decimal digits.
bool PartNumber(const ByteBuffer& value, int* number)
{
    uint32_t length = value.GetLength();
    if (length == 0 || length > 8) return false;
    int result = 0;
    for (uint32_t i = 0; i < length; ++i) {
        unsigned char digit = value.GetAt(i);
        if (digit < '0' || digit > '9') return false;
        result = result * 10 + (digit - '0');
    }
    *number = result;
    return true;
}

}  // namespace

bool MailMessage::CheckPartial(int* number, int* total, ByteBuffer* setId) const
{
    if (!number || !total || !setId || text_.GetLength() > INT32_MAX) return false;
    const unsigned char* data = text_.GetData();
    int32_t headerEnd = 0;
    int32_t fieldStart = TopContentType(data, int32_t(text_.GetLength()), &headerEnd);
    if (fieldStart < 0) return false;
    HeaderField field(data, fieldStart, headerEnd);
    HeaderParameters parameters(data, field.GetValueStart(), field.GetValueEnd());
    ByteBuffer numberValue;
    ByteBuffer totalValue;
    ByteBuffer partId;
    int partNumber = 0;
    int partTotal = 0;
    bool wellFormed =
        field.ValueContains("message/partial") && parameters.Find("number", &numberValue) &&
        PartNumber(numberValue, &partNumber) && parameters.Find("total", &totalValue) &&
        PartNumber(totalValue, &partTotal) && parameters.Find("id", &partId) && !partId.IsEmpty();
    if (!wellFormed || partNumber < 1 || partTotal < partNumber) return false;

    if (*number == 0 && *total == 0 && setId->IsEmpty()) {
        *number = partNumber;
        *total = partTotal;
        *setId = partId;
        return true;
    }
    if (partNumber != *number && partTotal == *total && partId == *setId) {
        *number = partNumber;
        return true;
    }
    return false;
}

namespace {

// Where the body of a part begins: behind its first blank line, "\r\n\r\n" or a bare
// "\r\n\n", whichever comes first; kNotFound without one.
uint32_t PartBodyStart(const ByteBuffer& part)
{
    uint32_t blank = part.Find("\r\n\r\n");
    // A bare blank line counts only ahead of the first full one: the body is not searched.
    uint32_t bareBlank =
        part.Find("\r\n\n", 0, blank == ByteBuffer::kNotFound ? ByteBuffer::kNotFound : blank + 2);
    if (bareBlank != ByteBuffer::kNotFound) return bareBlank + 3;
    return blank == ByteBuffer::kNotFound ? ByteBuffer::kNotFound : blank + 4;
}

}  // namespace

void MailMessage::JoinParts(const PtrArray& parts, ByteBuffer* out)
{
    if (!out) return;
    out->Empty();
    // The joined text is at most the parts together: one block, not a block per doubling.
    uint64_t total = 0;
    for (int i = 0; i < parts.GetSize(); ++i) {
        const ByteBuffer* part = static_cast<const ByteBuffer*>(parts.GetAt(i));
        if (part) total += part->GetLength();
    }
    if (total > 0 && total <= UINT32_MAX && out->GetCapacity() < total) {
        out->SetGrowStep(uint32_t(total));
        if (!out->Reserve(uint32_t(total))) return;
    }
    for (int i = 0; i < parts.GetSize(); ++i) {
        const ByteBuffer* part = static_cast<const ByteBuffer*>(parts.GetAt(i));
        uint32_t start = part ? PartBodyStart(*part) : ByteBuffer::kNotFound;
        if (start == ByteBuffer::kNotFound) {
            out->Empty();
            return;
        }
        uint32_t end = part->ReverseFind(kTerminator, start);
        if (end == ByteBuffer::kNotFound) end = part->GetLength();
        // Split pieces that already ended in CR LF got one more behind them.
        if (end - start >= 4 && std::memcmp(part->GetData() + end - 4, "\r\n\r\n", 4) == 0)
            end -= 2;
        out->Append(part->GetData() + start, end - start);
    }
}
