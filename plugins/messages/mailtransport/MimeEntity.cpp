#include "plugins/messages/mailtransport/MimeEntity.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "plugins/messages/mailtransport/HeaderParameters.h"
#include "plugins/messages/mailtransport/MailText.h"

using MailText::BreakLength;
using MailText::FindLineBreak;

// A body ends before a "." that stands alone on its line only where it is the last "." of the
// whole text, as a mail's end-of-data line is: it is looked for once, from the text's end, where
// looking in each part's body would read every part that holds none (base64) to its start.
MimeEntity::MimeEntity(const unsigned char* text, int32_t start, int32_t end)
    : MimeEntity(text, start, end, 0, MailText::FindLastByte(text, start, end, '.'))
{
}

MimeEntity::MimeEntity(const unsigned char* text, int32_t start, int32_t end, int depth,
                       int32_t lastDot)
    : text_(text),
      start_(start),
      end_(end),
      headerStart_(start),
      headerEnd_(end),
      bodyStart_(end),
      bodyEnd_(end)
{
    SplitHeaderAndBody();
    BuildFields();
    ByteBuffer boundary;
    // An empty boundary would be found at every position; it makes no parts.
    if (depth < kMaxDepth && FindParameter("boundary", &boundary) && !boundary.IsEmpty() &&
        boundary.GetLength() <= INT32_MAX)
        BuildChildren(boundary.GetData(), int32_t(boundary.GetLength()), depth, lastDot);
    if (children_.GetSize() == 0) DropFinalDot(lastDot);
}

MimeEntity::~MimeEntity()
{
    for (int i = 0; i < fields_.GetSize(); ++i) delete static_cast<HeaderField*>(fields_.GetAt(i));
    for (int i = 0; i < children_.GetSize(); ++i)
        delete static_cast<MimeEntity*>(children_.GetAt(i));
}

const HeaderField* MimeEntity::GetField(int index) const
{
    if (index < 0 || index >= fields_.GetSize()) return nullptr;
    return static_cast<const HeaderField*>(fields_.GetAt(index));
}

const MimeEntity* MimeEntity::GetChild(int index) const
{
    if (index < 0 || index >= children_.GetSize()) return nullptr;
    return static_cast<const MimeEntity*>(children_.GetAt(index));
}

namespace {

// A line that begins a header field (a name and its colon, RFC 5322 allowing blanks before the
// colon) or continues one.
bool IsHeaderLine(const unsigned char* text, int32_t pos, int32_t end)
{
    if (text[pos] == ' ' || text[pos] == '\t') return true;
    int32_t p = pos;
    while (p < end && text[p] > 0x20 && text[p] < 0x7F && text[p] != ':') ++p;
    while (p > pos && p < end && (text[p] == ' ' || text[p] == '\t')) ++p;
    return p < end && text[p] == ':';
}

bool IsTokenByte(unsigned char byte)
{
    return byte > 0x20 && byte < 0x7F && byte != '/' && byte != ';' && byte != '(';
}

}  // namespace

void MimeEntity::SplitHeaderAndBody()
{
    // A part that begins with an empty line has no header fields (its type is the
    // default); taking that line as a header line would hide the part's whole text. A line
    // that is no header line ends the header too, and begins the body, as RFC 2045 readers
    // take a part whose blank line is missing; the body then begins at the break before it.
    int32_t p = start_;
    while (p < end_) {
        if (MailText::IsBreakByte(text_[p])) {
            headerEnd_ = p;
            bodyStart_ = p;
            return;
        }
        if (!IsHeaderLine(text_, p, end_)) {
            int32_t lineBreak = MailText::BreakBefore(text_, start_, p);
            headerEnd_ = bodyStart_ = lineBreak >= 0 ? lineBreak : p;
            return;
        }
        p = MailText::NextHeaderLineStart(text_, p, end_);
    }
}

int32_t MimeEntity::DelimiterLineEnd(int32_t pos, int32_t boundaryLength, bool* closing) const
{
    if (pos > bodyStart_ && !MailText::IsBreakByte(text_[pos - 1])) return -1;
    int32_t p = pos + 2 + boundaryLength;
    *closing = bodyEnd_ - p >= 2 && text_[p] == '-' && text_[p + 1] == '-';
    if (*closing) p += 2;
    while (p < bodyEnd_ && (text_[p] == ' ' || text_[p] == '\t')) ++p;
    if (p < bodyEnd_ && !MailText::IsBreakByte(text_[p])) return -1;
    return p + BreakLength(text_, p, bodyEnd_);
}

// A delimiter is a line of "--", the boundary and blanks, or "--" behind it for the last
// (RFC 2046); the boundary elsewhere in a line, or before more text, delimits nothing.
void MimeEntity::BuildChildren(const unsigned char* boundary, int32_t boundaryLength, int depth,
                               int32_t lastDot)
{
    ByteBuffer delimiter("--");
    delimiter.Append(boundary, uint32_t(boundaryLength));
    const char* pattern = reinterpret_cast<const char*>(delimiter.GetData());
    const int32_t patternLength = int32_t(delimiter.GetLength());
    int32_t search = bodyStart_;
    int32_t previousLineEnd = -1;
    bool closed = false;
    while (search < bodyEnd_) {
        int32_t found = MailText::Find(text_, search, bodyEnd_, pattern, patternLength, false);
        if (found < 0) break;
        bool closing = false;
        int32_t lineEnd = DelimiterLineEnd(found, boundaryLength, &closing);
        if (lineEnd < 0) {
            search = found + 1;
            continue;
        }
        int32_t lineStart = found;
        if (previousLineEnd >= 0) {
            int32_t childEnd = MailText::BreakBefore(text_, previousLineEnd, lineStart);
            if (childEnd < 0) childEnd = lineStart;
            // Two boundary lines in a row enclose an empty part, never an inverted range.
            if (childEnd < previousLineEnd) childEnd = previousLineEnd;
            AddChild(previousLineEnd, childEnd, depth, lastDot);
        }
        closed = closing;
        previousLineEnd = lineEnd;
        search = lineEnd;
    }
    // A last part whose closing delimiter never came is still a part.
    if (previousLineEnd >= 0 && !closed && previousLineEnd < bodyEnd_)
        AddChild(previousLineEnd, bodyEnd_, depth, lastDot);
}

void MimeEntity::AddChild(int32_t start, int32_t end, int depth, int32_t lastDot)
{
    MimeEntity* child = new (std::nothrow) MimeEntity(text_, start, end, depth + 1, lastDot);
    if (child) children_.Add(child);
}

bool MimeEntity::FindParameter(const char* name, ByteBuffer* value) const
{
    for (int i = 0; i < fields_.GetSize(); ++i) {
        const HeaderField* field = GetField(i);
        if (field->NameIs("Content-Type") &&
            HeaderParameters(text_, field->GetValueStart(), field->GetValueEnd()).Find(name, value))
            return true;
    }
    return false;
}

void MimeEntity::DropFinalDot(int32_t dot)
{
    if (dot < bodyStart_ || dot >= bodyEnd_) return;
    bool breakAfter = dot + 1 < bodyEnd_ && MailText::IsBreakByte(text_[dot + 1]);
    bool breakBefore = dot - 1 >= bodyStart_ && MailText::IsBreakByte(text_[dot - 1]);
    if (breakAfter && breakBefore) bodyEnd_ = dot;
}

void MimeEntity::BuildFields()
{
    int32_t p = headerStart_;
    while (p < headerEnd_) {
        HeaderField* field = new (std::nothrow) HeaderField(text_, p, headerEnd_);
        if (!field) return;
        fields_.Add(field);
        p = field->GetFieldEnd();
    }
}

const HeaderField* MimeEntity::FindField(const char* name) const
{
    for (int i = 0; i < fields_.GetSize(); ++i) {
        const HeaderField* field = GetField(i);
        if (field->NameIs(name)) return field;
    }
    return nullptr;
}

int MimeEntity::GetTransferEncoding() const
{
    const HeaderField* field = FindField("Content-Transfer-Encoding");
    if (!field) return 0;
    if (field->ValueContains("base64")) return 2;
    return field->ValueContains("quoted-printable") ? 1 : 0;
}

bool MimeEntity::IsText() const
{
    for (int i = 0; i < fields_.GetSize(); ++i) {
        const HeaderField* field = GetField(i);
        if (field->NameIs("Content-Type") && field->ValueContains("text/")) return true;
    }
    return false;
}

bool MimeEntity::GetMediaType(ByteBuffer* type, ByteBuffer* subtype) const
{
    const HeaderField* field = FindField("Content-Type");
    if (!field) return false;
    type->Empty();
    subtype->Empty();
    int32_t p = field->GetValueStart();
    const int32_t end = field->GetValueEnd();
    while (p < end && (text_[p] == ' ' || text_[p] == '\t' || MailText::IsBreakByte(text_[p]))) ++p;
    ByteBuffer* part = type;
    for (; p < end && (IsTokenByte(text_[p]) || (text_[p] == '/' && part == type)); ++p) {
        if (text_[p] == '/') {
            part = subtype;
            continue;
        }
        unsigned char byte = text_[p];
        part->Append(byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 0x20) : byte);
    }
    return !type->IsEmpty() && !subtype->IsEmpty();
}

bool MimeEntity::IsAttachmentDisposition() const
{
    const HeaderField* field = FindField("Content-Disposition");
    if (!field) return false;
    int32_t p = field->GetValueStart();
    const int32_t end = field->GetValueEnd();
    while (p < end && (text_[p] == ' ' || text_[p] == '\t' || MailText::IsBreakByte(text_[p]))) ++p;
    const int32_t word = MailText::FindNoCase(text_, p, end, "attachment");
    return word == p && (p + 10 == end || !IsTokenByte(text_[p + 10]));
}

const char* MimeEntity::MultipartKind() const
{
    static const char* const kKinds[] = {"multipart/mixed", "multipart/alternative",
                                         "multipart/digest", "multipart/parallel"};
    for (int i = 0; i < fields_.GetSize(); ++i) {
        const HeaderField* field = GetField(i);
        if (!field->NameIs("Content-Type")) continue;
        for (const char* kind : kKinds) {
            if (field->ValueContains(kind)) return kind;
        }
    }
    return nullptr;
}

bool MimeEntity::ProcessesAllChildren() const
{
    const char* kind = MultipartKind();
    return kind == nullptr || std::strcmp(kind, "multipart/alternative") != 0;
}

bool MimeEntity::IsDigest() const
{
    const char* kind = MultipartKind();
    return kind != nullptr && std::strcmp(kind, "multipart/digest") == 0;
}
