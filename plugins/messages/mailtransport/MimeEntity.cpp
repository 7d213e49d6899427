#include "plugins/messages/mailtransport/MimeEntity.h"

#include <cstdint>
#include <new>

#include "plugins/messages/mailtransport/HeaderParameters.h"
#include "plugins/messages/mailtransport/MailText.h"

using MailText::BreakLength;
using MailText::FindLineBreak;
using MailText::NextLineStart;

MimeEntity::MimeEntity(const unsigned char* text, int32_t start, int32_t end, int depth)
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
        BuildChildren(boundary.GetData(), int32_t(boundary.GetLength()), depth);
    if (children_.GetSize() == 0) DropFinalDot();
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

void MimeEntity::SplitHeaderAndBody()
{
    // A part that begins with an empty line has no header fields (its type is the
    // default); taking that line as a header line would hide the part's whole text.
    int32_t p = start_;
    while (p < end_) {
        if (MailText::IsBreakByte(text_[p])) {
            headerEnd_ = p;
            bodyStart_ = p;
            return;
        }
        p = NextLineStart(text_, p, end_);
    }
}

void MimeEntity::BuildChildren(const unsigned char* boundary, int32_t boundaryLength, int depth)
{
    const char* pattern = reinterpret_cast<const char*>(boundary);
    int32_t search = bodyStart_;
    int32_t previousLineEnd = -1;
    bool closed = false;
    while (search < bodyEnd_) {
        int32_t found = MailText::Find(text_, search, bodyEnd_, pattern, boundaryLength, false);
        if (found < 0) break;
        int32_t lineStart = search;
        for (int32_t p = found; p > search; --p) {
            if (MailText::IsBreakByte(text_[p - 1])) {
                lineStart = p;
                break;
            }
        }
        int32_t lineBreak = FindLineBreak(text_, found + boundaryLength, bodyEnd_);
        int32_t lineEnd = lineBreak + BreakLength(text_, lineBreak, bodyEnd_);
        if (previousLineEnd >= 0) {
            int32_t childEnd = MailText::BreakBefore(text_, search, lineStart);
            if (childEnd < 0) childEnd = lineStart;
            // Two boundary lines in a row enclose an empty part, never an inverted range.
            if (childEnd < previousLineEnd) childEnd = previousLineEnd;
            AddChild(previousLineEnd, childEnd, depth);
        }
        int32_t after = found + boundaryLength;
        closed = bodyEnd_ - after >= 2 && text_[after] == '-' && text_[after + 1] == '-';
        previousLineEnd = lineEnd;
        search = lineEnd;
    }
    // A last part whose closing delimiter never came is still a part.
    if (previousLineEnd >= 0 && !closed && previousLineEnd < bodyEnd_)
        AddChild(previousLineEnd, bodyEnd_, depth);
}

void MimeEntity::AddChild(int32_t start, int32_t end, int depth)
{
    MimeEntity* child = new (std::nothrow) MimeEntity(text_, start, end, depth + 1);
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

void MimeEntity::DropFinalDot()
{
    int32_t dot = MailText::FindLastByte(text_, bodyStart_, bodyEnd_, '.');
    if (dot < 0) return;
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

bool MimeEntity::ProcessesAllChildren() const
{
    for (int i = 0; i < fields_.GetSize(); ++i) {
        const HeaderField* field = GetField(i);
        if (!field->NameIs("Content-Type")) continue;
        if (field->ValueContains("multipart/mixed")) return true;
        if (field->ValueContains("multipart/alternative") ||
            field->ValueContains("multipart/digest") || field->ValueContains("multipart/parallel"))
            return false;
    }
    return true;
}
