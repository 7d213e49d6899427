/*
 * Carries an attached file between the record's AttachedFile and a pair of byte buffers: reading
 * one in clears and refills both buffers, and writing one out gives a new heap object for the
 * caller to delete.
 */
#include "plugins/messages/mailtransport/MailAttachment.h"

#include <new>

std::string BufferText(const ByteBuffer& buffer)
{
    if (buffer.IsEmpty()) return std::string();
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

MailAttachment::MailAttachment(const char* name, uint32_t length, const void* data)
{
    if (name) name_.Append(name);
    data_.Append(data, length);
}

MailAttachment::MailAttachment(const char* name, ByteBuffer* data)
{
    if (name) name_.Append(name);
    // The swap leaves the caller's buffer empty because data_ is still empty here.
    data_.Swap(*data);
}

void MailAttachment::Clear()
{
    name_.Empty();
    data_.Empty();
}

void MailAttachment::FromAttachedFile(const AttachedFile& file)
{
    Clear();
    if (file.GetName()) name_.Append(file.GetName());
    if (file.GetSize() > 0) data_.Append(file.GetData(), static_cast<uint32_t>(file.GetSize()));
}

AttachedFile* MailAttachment::ToAttachedFile() const
{
    std::string name = BufferText(name_);
    // A greater length would not fit the int32_t size passed below.
    if (data_.GetLength() > INT32_MAX) return nullptr;
    AttachedFile* file = new (std::nothrow)
        AttachedFile(name.c_str(), static_cast<int32_t>(data_.GetLength()), data_.GetData());
    // Callers get a whole file or null, never a partial one.
    if (file && !file->IsComplete()) {
        delete file;
        return nullptr;
    }
    return file;
}
