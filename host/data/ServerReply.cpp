/*
 * Collects one length-prefixed reply from chunks of varying size and splits it into status and
 * data. After Restart the caller alternates NextChunk and Commit until IsComplete, then calls
 * Parse. The first four bytes go to head_; Begin then sizes buffer_, which takes the rest. Parse
 * copies the data, so FreeRaw may follow it.
 */
#include "host/data/ServerReply.h"

#include <algorithm>
#include <new>

#include "host/data/ServerFrame.h"

void ServerReply::Restart()
{
    expected_ = 0;
    received_ = 0;
    begun_ = false;
}

unsigned char* ServerReply::NextChunk(int* room)
{
    if (!begun_) {
        *room = 4 - received_;
        return head_ + received_;
    }
    *room = std::min(kChunkLength, expected_ - received_);
    return buffer_.data() + received_;
}

int ServerReply::Commit(int count)
{
    int room = 0;
    NextChunk(&room);
    if (count < 0 || count > room) return SRV_RECEIVE_MALFORMED;
    received_ += count;
    if (!begun_ && received_ == 4) return Begin();
    return SRV_RECEIVE_OK;
}

int ServerReply::Begin()
{
    uint32_t announced = 0;
    for (int i = 3; i >= 0; --i) announced = (announced << 8) | head_[i];
    // Compared unsigned, so a prefix with its top bit set is too large rather than negative.
    if (announced < static_cast<uint32_t>(kHeadLength) ||
        announced > static_cast<uint32_t>(kMaxLength)) {
        return SRV_RECEIVE_MALFORMED;
    }
    expected_ = static_cast<int>(announced);
    try {
        // Frees a buffer that is too small first, so the old and new blocks need not exist
        // together.
        if (buffer_.capacity() < announced) std::vector<unsigned char>().swap(buffer_);
        buffer_.assign(announced, 0);
    } catch (const std::bad_alloc&) {
        FreeRaw();
        return SRV_RECEIVE_NO_MEMORY;
    }
    // Keeps offsets relative to the whole reply: status at 4, data at 6.
    std::copy(head_, head_ + 4, buffer_.begin());
    begun_ = true;
    return SRV_RECEIVE_OK;
}

int ServerReply::Parse()
{
    FreeData();
    if (RawLength() < kHeadLength) return SRV_STATUS_SHORT_REPLY;
    int status = static_cast<int16_t>(buffer_[4] | (buffer_[5] << 8));
    try {
        data_.assign(buffer_.begin() + kHeadLength, buffer_.begin() + received_);
    } catch (const std::bad_alloc&) {
        return SRV_STATUS_NO_MEMORY;
    }
    return status;
}

void ServerReply::FreeRaw()
{
    std::vector<unsigned char>().swap(buffer_);
    Restart();
}

void ServerReply::FreeData()
{
    std::vector<unsigned char>().swap(data_);
}
