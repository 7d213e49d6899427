#pragma once

#include <cstdint>

#include "foundation/PtrArray.h"
#include "plugins/messages/mailtransport/ByteBuffer.h"
#include "plugins/messages/mailtransport/MailString.h"
#include "plugins/messages/mailtransport/MimeEntity.h"

class TextReadProgress;

// Reads one received Internet mail: the addresses of an address header, the subject, the
// text body in Shift_JIS and the attachments. It builds a tree of entities over the text
// without copying it, so the caller keeps the text alive and unchanged until it has read
// the results. It reports no errors: what it cannot recognise gives empty results.
// Strings appended to the caller's lists are new MailStrings owned by the caller.
class MailParser {
public:
    MailParser() = default;
    virtual ~MailParser();
    MailParser(const MailParser&) = delete;
    MailParser& operator=(const MailParser&) = delete;

    // Replaces the tree with one over the whole text; a null text changes nothing.
    void Parse(const MailString* text);
    void Parse(const unsigned char* text, int32_t length);
    // One display name and one address per entry of the first root field of that name.
    void GetAddresses(const MailString& fieldName, PtrArray* names, PtrArray* addresses) const;
    // The decoded subject replaces out; an empty or missing subject leaves out unchanged.
    void GetSubject(MailString* out) const;
    // Appends the text body to out and each attachment's name and data to the lists.
    void GetBody(MailString* out, PtrArray* names, PtrArray* data) const;
    // The same as new ByteBuffers, with no copy in between: each attachment is decoded
    // from the text straight into the buffer appended to data.
    void GetBodyBuffers(ByteBuffer* out, PtrArray* names, PtrArray* data) const;

    static void FreeStrings(PtrArray* strings);
    // Moves each string's bytes into a new ByteBuffer appended to buffers.
    static void ToBuffers(PtrArray* strings, PtrArray* buffers);

    const MimeEntity* GetRoot() const { return root_; }
    // Told how far the conversion of a long text part has read, from the next GetBody on.
    void SetReadProgress(TextReadProgress* progress) { progress_ = progress; }

private:
    // Lists of new ByteBuffers.
    void CollectBody(const MimeEntity& entity, ByteBuffer* out, PtrArray* names,
                     PtrArray* data) const;
    void HandleSinglePart(const MimeEntity& entity, ByteBuffer* out, PtrArray* names,
                          PtrArray* data) const;
    bool HandleUuencoded(const MimeEntity& entity, ByteBuffer* out, PtrArray* names,
                         PtrArray* data) const;
    // A message part of a digest, as an attachment.
    void HandleMessage(const MimeEntity& entity, PtrArray* names, PtrArray* data) const;
    void HandleAttachment(const MimeEntity& entity, const ByteBuffer& name, PtrArray* names,
                          PtrArray* data) const;
    void HandleText(const MimeEntity& entity, ByteBuffer* out) const;
    // The file name that the key parameter of the first fieldName field that has one gives,
    // decoded to Shift_JIS; false when none gives one.
    bool ParameterName(const MimeEntity& entity, const char* fieldName, const char* key,
                       ByteBuffer* name) const;
    // The name a Content-Description gives (the text before or after a parenthesis).
    bool DescriptionName(const MimeEntity& entity, ByteBuffer* name) const;
    // The charset in which raw (not encoded) header text is read: the mail's own, else
    // that of its first text part; empty when none is named. Read once for each parse, as
    // a type's parameters may be many.
    ByteBuffer HeaderCharset() const;
    ByteBuffer Range(int32_t start, int32_t end) const;
    ByteBuffer Unfolded(const HeaderField& field) const;

    // The X-Mailer of the mails our own composer writes begins with this.
    static constexpr const char* kOwnMailer = "Ferrowyn";

    const unsigned char* text_ = nullptr;
    TextReadProgress* progress_ = nullptr;
    bool ownMail_ = false;  // the mail is one of our own composer's
    int32_t length_ = 0;
    MimeEntity* root_ = nullptr;
    ByteBuffer headerCharset_;
};
