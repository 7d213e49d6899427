#pragma once

#include <cstdint>

#include "foundation/PtrArray.h"
#include "plugins/messages/mailtransport/ByteBuffer.h"
#include "plugins/messages/mailtransport/HeaderField.h"

// One MIME entity over a range of the message text, with its header fields and, for a
// multipart entity whose boundary occurs in its body, its children. Holds positions into
// the text, which the caller keeps alive and unchanged.
class MimeEntity {
public:
    // Nesting deeper than this is taken as a single part, so that a hostile mail cannot
    // exhaust the stack.
    static constexpr int kMaxDepth = 32;

    // The root entity over [start, end) of the text, with its tree.
    MimeEntity(const unsigned char* text, int32_t start, int32_t end);
    virtual ~MimeEntity();
    MimeEntity(const MimeEntity&) = delete;
    MimeEntity& operator=(const MimeEntity&) = delete;

    const unsigned char* GetText() const { return text_; }
    int32_t GetStart() const { return start_; }
    int32_t GetEnd() const { return end_; }
    int32_t GetHeaderStart() const { return headerStart_; }
    int32_t GetHeaderEnd() const { return headerEnd_; }
    int32_t GetBodyStart() const { return bodyStart_; }
    int32_t GetBodyEnd() const { return bodyEnd_; }
    int GetFieldCount() const { return fields_.GetSize(); }
    const HeaderField* GetField(int index) const;
    int GetChildCount() const { return children_.GetSize(); }
    const MimeEntity* GetChild(int index) const;

    // The first field of that name, or null.
    const HeaderField* FindField(const char* name) const;
    // 0 none, 1 quoted-printable, 2 base64, from the first Content-Transfer-Encoding.
    int GetTransferEncoding() const;
    bool IsText() const;
    // The type and subtype of the first Content-Type field, in lower case ("image", "png");
    // false when it has none that can be read.
    bool GetMediaType(ByteBuffer* type, ByteBuffer* subtype) const;
    // The first Content-Disposition field's type is "attachment".
    bool IsAttachmentDisposition() const;
    // False when the first multipart field names alternative: then only the first child
    // counts. A digest's messages and a parallel's parts are all read, as a mixed's are.
    bool ProcessesAllChildren() const;
    // The first multipart field names a digest, whose parts are messages by default.
    bool IsDigest() const;
    // A parameter of the entity's Content-Type field ("boundary", "charset"); false when
    // none of its Content-Type fields has it.
    bool FindParameter(const char* name, ByteBuffer* value) const;

private:
    // lastDot: the last "." of the root's range, or -1: the only one that can end a body.
    MimeEntity(const unsigned char* text, int32_t start, int32_t end, int depth, int32_t lastDot);
    void SplitHeaderAndBody();
    void BuildChildren(const unsigned char* boundary, int32_t boundaryLength, int depth,
                       int32_t lastDot);
    // The end of the delimiter line "--boundary" whose "--" stands at pos, or -1 when none
    // stands there; *closing tells the closing delimiter.
    int32_t DelimiterLineEnd(int32_t pos, int32_t boundaryLength, bool* closing) const;
    void AddChild(int32_t start, int32_t end, int depth, int32_t lastDot);
    // Ends the body before dot (the last "." of the text) where it stands alone on its line.
    void DropFinalDot(int32_t dot);
    void BuildFields();
    // The multipart type ("multipart/mixed", ...) that the first Content-Type field naming one
    // names, or null.
    const char* MultipartKind() const;

    const unsigned char* text_;
    int32_t start_;
    int32_t end_;
    int32_t headerStart_;
    int32_t headerEnd_;
    PtrArray fields_;
    int32_t bodyStart_;
    int32_t bodyEnd_;
    PtrArray children_;
};
