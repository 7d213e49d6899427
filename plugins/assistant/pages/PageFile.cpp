#include "plugins/assistant/pages/PageFile.h"

PageFile::~PageFile()
{
    Close();
}

int PageFile::ReadAll(void* buffer, size_t count)
{
    unsigned char* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < count) {
        size_t got = 0;
        if (!Read(out + done, count - done, &got) || got == 0) {
            return 0;
        }
        done += got;
    }
    return 1;
}

int PageReader::Refill()
{
    if (file_ == nullptr) {
        return 0;
    }
    size_t got = 0;
    if (!file_->Read(buffer_, sizeof(buffer_), &got) || got == 0) {
        return 0;
    }
    data_ = buffer_;
    length_ = got;
    position_ = 0;
    return 1;
}

int PageReader::ReadByte(unsigned char* byte)
{
    if (position_ >= length_ && !Refill()) {
        return 0;
    }
    *byte = data_[position_++];
    return 1;
}

void PageReader::UnreadByte()
{
    // A refill keeps nothing of the previous block, so the byte read last is always the one
    // before position_ in the current block.
    if (position_ > 0) {
        --position_;
    }
}
