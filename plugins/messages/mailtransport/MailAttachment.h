#pragma once

#include <string>

#include "plugins/messages/model/AttachedFile.h"
#include "plugins/messages/mailtransport/ByteBuffer.h"

// The buffer's bytes as a NUL-terminated text (cut at an embedded NUL by C readers).
std::string BufferText(const ByteBuffer& buffer);

// One attached file of a mail item: its name (no NUL) and its bytes.
class MailAttachment {
public:
    MailAttachment() = default;
    // name up to its NUL; length bytes of data.
    MailAttachment(const char* name, uint32_t length, const void* data);
    // name up to its NUL; the bytes of data taken over (data is left empty), not copied.
    MailAttachment(const char* name, ByteBuffer* data);

    void Clear();
    void FromAttachedFile(const AttachedFile& file);
    // A new record attachment, or null when it cannot be allocated.
    AttachedFile* ToAttachedFile() const;

    const ByteBuffer& GetName() const { return name_; }
    const ByteBuffer& GetData() const { return data_; }
    uint32_t GetNameLength() const { return name_.GetLength(); }
    uint32_t GetDataLength() const { return data_.GetLength(); }

private:
    ByteBuffer name_;
    ByteBuffer data_;
};
