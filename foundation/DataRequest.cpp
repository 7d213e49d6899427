/*
 * Keeps what identifies a request (tag, kind, keys) and an array of heap-copied byte blocks. The
 * first AddBlock makes the array and Clear, which the destructor also calls, drops it, so a null
 * blocks_ means no blocks. The block getters go through BlockAt, which checks the index; the
 * pointers they hand out stay owned by the request and end with Clear.
 */
#include "foundation/DataRequest.h"

#include "foundation/PtrArray.h"

#include <cstring>
#include <new>

DataRequest::DataRequest(int kind, const char* tag, int key0) : key0_(key0), kind_(kind)
{
    SetTag(tag);
}

DataRequest::DataRequest(const char* tag, int kind) : kind_(kind)
{
    SetTag(tag);
}

DataRequest::~DataRequest()
{
    Clear();
}

void DataRequest::SetTag(const char* tag)
{
    // A tag that does not fit with its NUL is left empty rather than cut.
    if (tag == nullptr || std::memchr(tag, '\0', kTagSize) == nullptr) return;
    std::strcpy(tag_, tag);
}

void DataRequest::SetKeys(int key0, int key1, int key2, int key3)
{
    key0_ = key0;
    key1_ = key1;
    key2_ = key2;
    key3_ = key3;
}

void DataRequest::GetKeys(int* key0, int* key1, int* key2, int* key3) const
{
    if (key0 != nullptr) *key0 = key0_;
    if (key1 != nullptr) *key1 = key1_;
    if (key2 != nullptr) *key2 = key2_;
    if (key3 != nullptr) *key3 = key3_;
}

void DataRequest::GetTag(char* out) const
{
    if (out != nullptr) std::memcpy(out, tag_, kTagSize);
}

int DataRequest::AddBlock(const void* data, unsigned length)
{
    // The greatest unsigned length is refused because, where size_t has 32 bits, adding the NUL
    // byte would wrap the allocation to 0.
    if ((data == nullptr && length > 0) || length == static_cast<unsigned>(-1)) return -1;
    if (blocks_ == nullptr) blocks_ = new PtrArray;
    DataBlock* block = new (std::nothrow) DataBlock{nullptr, length};
    if (block == nullptr) return -1;
    block->data = new (std::nothrow) unsigned char[static_cast<size_t>(length) + 1];
    if (block->data == nullptr) {
        delete block;
        return -1;
    }
    // An empty block still gets one byte, the NUL, so its data pointer is not null.
    std::memset(block->data, 0, static_cast<size_t>(length) + 1);
    if (length > 0) std::memcpy(block->data, data, length);
    return blocks_->Add(block);
}

int DataRequest::GetBlockCount() const
{
    return blocks_ == nullptr ? 0 : blocks_->GetSize();
}

const DataBlock* DataRequest::BlockAt(int index) const
{
    // GetBlockCount is 0 while blocks_ is null, so the array is not touched then.
    if (index < 0 || index >= GetBlockCount()) return nullptr;
    return static_cast<const DataBlock*>(blocks_->GetAt(index));
}

unsigned char* DataRequest::GetBlock(int index) const
{
    const DataBlock* block = BlockAt(index);
    return block == nullptr ? nullptr : block->data;
}

unsigned DataRequest::GetBlockLength(int index) const
{
    const DataBlock* block = BlockAt(index);
    return block == nullptr ? 0 : block->length;
}

int DataRequest::Clear()
{
    if (blocks_ == nullptr) return 0;
    int freed = 0;
    for (int i = 0; i < blocks_->GetSize(); ++i) {
        DataBlock* block = static_cast<DataBlock*>(blocks_->GetAt(i));
        if (block == nullptr) continue;
        delete[] block->data;
        delete block;
        ++freed;
    }
    blocks_->RemoveAll();
    delete blocks_;
    // Null lets a second Clear return 0 and the next AddBlock start a new array.
    blocks_ = nullptr;
    return freed;
}
