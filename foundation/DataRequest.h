#pragma once

#include "foundation/RecordKind.h"

class PtrArray;

// What a query (UM_DATA_QUERY) hands back of the request's item: every record, the one record
// of the request's keys, or the records changed since the item's last query.
enum DataQueryMode { kQueryAllRecords = 0, kQueryOneRecord = 1, kQueryChanges = 2 };

// One byte block of a request: a copy of length bytes followed by a NUL byte.
struct DataBlock {
    unsigned char* data;
    unsigned length;
};

// The record that a plug-in hands to the main program with the data messages. It crosses
// from one module to another by pointer, so the fields keep this order and these widths
// in every deliverable. Whoever appends blocks allocates them from its own heap and is the
// only one that frees them; the block array goes through its own deleting destructor.
class DataRequest {
public:
    static const int kTagSize = 32;

    DataRequest(int kind, const char* tag, int key0);
    DataRequest(const char* tag, int kind);
    ~DataRequest();

    DataRequest(const DataRequest&) = delete;
    DataRequest& operator=(const DataRequest&) = delete;

    void SetKeys(int key0, int key1, int key2, int key3);
    // Copies each key whose pointer is given.
    void GetKeys(int* key0, int* key1, int* key2, int* key3) const;
    void SetKey0(int id) { key0_ = id; }
    int GetKey0() const { return key0_; }
    void SetRecordNo(int recordNo) { recordNo_ = recordNo; }
    int GetRecordNo() const { return recordNo_; }
    int GetKind() const { return kind_; }
    // out holds at least kTagSize bytes.
    void GetTag(char* out) const;

    // Returns the new block's index, or -1 when it cannot be allocated or data is missing.
    int AddBlock(const void* data, unsigned length);
    int GetBlockCount() const;
    unsigned char* GetBlock(int index) const;
    unsigned GetBlockLength(int index) const;
    // Frees every block and the array; returns the number of blocks freed.
    int Clear();

private:
    void SetTag(const char* tag);
    const DataBlock* BlockAt(int index) const;

    int key3_ = 0;
    int key2_ = 0;
    int key1_ = 0;
    int key0_ = 0;
    int recordNo_ = 0;
    int kind_ = 0;
    char tag_[kTagSize] = {};
    PtrArray* blocks_ = nullptr;
};
