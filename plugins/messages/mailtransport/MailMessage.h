#pragma once

#include <cstdint>

#include "foundation/PtrArray.h"
#include "plugins/messages/mailtransport/ByteBuffer.h"

class MailString;
class TextReadProgress;

// One Internet mail: its parts (addresses, subject, body, attachments, all in Shift_JIS)
// beside the RFC 822 text that stands for them. Compose turns the parts into the text;
// Decode turns a received text into the parts. Lists are parallel pairs of owned
// ByteBuffers (entry i of the address list and of the name list is one recipient).
class MailMessage {
public:
    enum AddressList { kTo = 0, kCc = 1, kBcc = 2 };
    // Largest piece of a mail's text per message/partial part.
    static constexpr uint32_t kPieceSize = 61440;
    // Attachments beyond this are not sent.
    static constexpr int kMaxAttachments = 255;

    MailMessage();
    ~MailMessage();
    MailMessage(const MailMessage&) = delete;
    MailMessage& operator=(const MailMessage&) = delete;

    // Frees every list entry and empties from address and name, subject and body; the
    // message text stays.
    void Clear();

    void SetFromAddress(const ByteBuffer& address) { fromAddress_ = address; }
    void SetFromName(const ByteBuffer& name) { fromName_ = name; }
    void SetSubject(const ByteBuffer& subject) { subject_ = subject; }
    void SetBody(const ByteBuffer& body) { body_ = body; }
    void SetText(const ByteBuffer& text) { text_ = text; }
    // Appends copies of both buffers, or neither when memory fails; false then.
    bool AddAddress(int list, const ByteBuffer& address, const ByteBuffer& name);
    bool AddAttachment(const ByteBuffer& name, const ByteBuffer& data);

    const ByteBuffer& GetFromAddress() const { return fromAddress_; }
    const ByteBuffer& GetFromName() const { return fromName_; }
    const ByteBuffer& GetSubject() const { return subject_; }
    const ByteBuffer& GetBody() const { return body_; }
    const ByteBuffer& GetText() const { return text_; }
    int GetAddressCount(int list) const;
    // Null for a bad list or index.
    const ByteBuffer* GetAddress(int list, int index) const;
    const ByteBuffer* GetName(int list, int index) const;
    int GetAttachmentCount() const { return attachmentData_.GetSize(); }
    const ByteBuffer* GetAttachmentName(int index) const;
    const ByteBuffer* GetAttachmentData(int index) const;
    // Swaps the attachment's bytes with data (a received mail's attachments change hands
    // without a copy); false for a bad index.
    bool SwapAttachmentData(int index, ByteBuffer* data);

    // Whether the composed text lists the Bcc recipients. A text that goes to the server
    // must not: every recipient would see them. The envelope carries them instead.
    enum BccHeader { kWriteBcc, kOmitBcc };

    // Compose side. False when the text could not be made whole (memory ran short): the
    // text is then empty and the mail must not be sent.
    bool Compose(BccHeader bcc = kWriteBcc);
    // Position of the last "\r\n.\r\n" of the text, or -1.
    int64_t FindTerminator() const;
    // Writes the Shift_JIS input as one ISO-2022-JP line of at most limit bytes; returns
    // the input bytes consumed, 0 when none fit or the line could not be appended.
    static uint32_t EncodeJisLine(const unsigned char* input, uint32_t n, uint32_t limit,
                                  ByteBuffer* out);
    static uint32_t EncodeHeaderWord(const unsigned char* input, uint32_t n, uint32_t limit,
                                     ByteBuffer* out);
    // The same, always as an encoded word (a piece that needs no escape included).
    static uint32_t EncodeWord(const unsigned char* input, uint32_t n, uint32_t limit,
                               ByteBuffer* out);
    // Bodies and lines go out as 7-bit ISO-2022-JP (see SendableJis). False when an
    // append failed.
    static bool EncodeBody(const ByteBuffer& body, uint32_t limit, ByteBuffer* out);
    static bool EncodeBodyLine(const unsigned char* line, uint32_t n, uint32_t limit,
                               ByteBuffer* out);
    static void FormatDecimal(uint32_t value, int width, ByteBuffer* out);
    static void FormatHex(uint32_t value, int width, ByteBuffer* out);
    static ByteBuffer GetUpperExtension(const ByteBuffer& name);
    // Doubles the dot behind every CR LF that a dot follows (SMTP transparency); false
    // (text unchanged) when memory runs short.
    static bool StuffDots(ByteBuffer* text);

    // Split messages. Pieces are new ByteBuffers appended to out, owned by the caller; a
    // piece size of 0 stands for kPieceSize.
    void SplitMessage(const ByteBuffer& text, PtrArray* out, uint32_t pieceSize = 0) const;
    bool CheckPartial(int* number, int* total, ByteBuffer* setId) const;
    static void JoinParts(const PtrArray& parts, ByteBuffer* out);

    // Receive side.
    void Decode();
    // Decode of a text that the caller holds and keeps unchanged until the call returns (a
    // mapped spool file), in place of the message text, which stays as it is. progress, when
    // given, is told how far the conversion of a long text part has read.
    void DecodeText(const unsigned char* text, uint32_t length,
                    TextReadProgress* progress = nullptr);
    bool HasSender() const;
    int MatchRecipient(const char* userName, const char* serverName,
                       const char* accountAddress) const;

private:
    static void FreeBuffers(PtrArray* list);
    const PtrArray* AddressesOf(int list) const;
    const PtrArray* NamesOf(int list) const;

    // The text's own appends are checked once at the end (ByteBuffer::HasFailed); these
    // report what fails in their scratch buffers and codecs.
    bool ComposeText(BccHeader bcc);
    bool AppendAddressHeader(const char* header, const PtrArray& addresses, const PtrArray& names);
    bool AppendSubject();
    // header (with its blank) and the value as words of at most firstLimit characters on
    // the first line and 75 on TAB-led continuation lines.
    bool AppendFoldedText(const char* header, const ByteBuffer& value, uint32_t firstLimit);
    void AppendDate(int64_t now);
    void AppendMultipartHeader(const ByteBuffer& boundary);
    bool AppendTextPart(const ByteBuffer& boundary);
    bool AppendAttachmentParts(const ByteBuffer& boundary);
    // The name= of the Content-Type and the filename of the Content-Disposition: a name of
    // plain printable ASCII as a quoted string; any other as 7-bit ISO-2022-JP, in encoded
    // words for name= (what old readers look at) and in the RFC 2231 form for filename.
    bool AppendNameParameter(const ByteBuffer& name);
    bool AppendPlainParameter(const char* attribute, const ByteBuffer& value);
    bool AppendFileNameParameter(const ByteBuffer& name);
    void AppendLine(const char* line);

    ByteBuffer fromAddress_;
    ByteBuffer fromName_;
    PtrArray toAddresses_;
    PtrArray toNames_;
    PtrArray ccAddresses_;
    PtrArray ccNames_;
    PtrArray bccAddresses_;
    PtrArray bccNames_;
    ByteBuffer subject_;
    ByteBuffer body_;
    PtrArray attachmentData_;
    PtrArray attachmentNames_;
    ByteBuffer text_;
};
