#include "foundation/PtrArray.h"
#include "plugins/messages/mailtransport/MailMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void FreePieces(PtrArray* pieces)
{
    for (int i = 0; i < pieces->GetSize(); ++i) delete static_cast<ByteBuffer*>(pieces->GetAt(i));
    pieces->RemoveAll();
}

// True when some CR LF line of text is longer than a piece: such lines are cut inside, and
// the join then puts a line break at the cut.
bool HasOverlongLine(const ByteBuffer& text)
{
    uint32_t start = 0;
    while (start < text.GetLength()) {
        uint32_t lineBreak = text.Find("\r\n", start);
        uint32_t end = lineBreak == ByteBuffer::kNotFound ? text.GetLength() : lineBreak + 2;
        if (end - start + 1 > MailMessage::kPieceSize) return true;
        start = end;
    }
    return false;
}

}  // namespace

// The part check and the join over any bytes; and the split of a dot-stuffed mail built
// from the input (repeated past the piece size) joined back must give its text exactly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteBuffer input(data, static_cast<uint32_t>(size));
    MailMessage message;
    message.SetText(input);
    int number = 0;
    int total = 0;
    ByteBuffer setId;
    message.CheckPartial(&number, &total, &setId);
    message.CheckPartial(&number, &total, &setId);

    PtrArray parts;
    parts.Add(&input);
    parts.Add(&input);
    ByteBuffer joined;
    MailMessage::JoinParts(parts, &joined);
    parts.RemoveAll();

    if (size == 0) return 0;
    ByteBuffer body;
    while (body.GetLength() <= MailMessage::kPieceSize) body.Append(input);
    ByteBuffer text("From: <a@example.jp>\r\nMIME-Version: 1.0\r\n\r\n");
    text.Append(body);
    text.Append("\r\n");
    MailMessage::StuffDots(&text);
    if (text.Find("\r\n.\r\n") != ByteBuffer::kNotFound || HasOverlongLine(text)) return 0;
    uint32_t end = text.GetLength();
    text.Append("\r\n.\r\n");
    PtrArray pieces;
    message.SplitMessage(text, &pieces);
    for (int i = 0; i < pieces.GetSize(); ++i) {
        const ByteBuffer* piece = static_cast<const ByteBuffer*>(pieces.GetAt(i));
        if (piece->Find("\r\n.\r\n") != piece->GetLength() - 5) std::abort();
    }
    MailMessage::JoinParts(pieces, &joined);
    FreePieces(&pieces);
    if (joined.GetLength() != end || !(joined == ByteBuffer(text.GetData(), end))) std::abort();
    return 0;
}
