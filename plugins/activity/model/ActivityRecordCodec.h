#pragma once

#include <cstdint>
#include <vector>

class DataServiceLink;

// What the writers put into an activity record beside the operation and the key. Texts end at
// their NUL; the title keeps at most 80 bytes and the details 600, cut on a character boundary.
// A name is text only for a party typed in by hand; a party chosen from the organisation has
// empty names (its names are looked up by id when the record is read).
struct ActivityFields {
    int32_t lastUpdate = 0;  // time value: seconds since 1970-01-01 00:00 UTC
    int32_t updatedBy = 0;
    int16_t completed = 0;
    int16_t important = 0;
    int32_t requester = 0;  // user ids
    int32_t worker = 0;
    int32_t start = 0;
    int32_t end = -1;  // -1: no end date
    const char* title = "";
    const char* details = "";
    const char* requesterSection = "";
    const char* requesterUser = "";
    const char* workerSection = "";
    const char* workerUser = "";
    int32_t field5 = 0;  // the requester's user id
};

// One record as read: texts NUL-terminated, names at most 20 bytes, title at most 80 and
// details at most 602.
struct DecodedActivity {
    static const int kNameSize = 21;
    static const int kTitleSize = 81;
    static const int kDetailsSize = 603;

    int32_t operation;
    int32_t lastUpdate;
    int32_t updatedBy;
    int16_t completed;
    int16_t important;
    int32_t requester;
    int32_t worker;
    int32_t requesterFreeText;
    char requesterSection[kNameSize];
    char requesterUser[kNameSize];
    int32_t workerFreeText;
    char workerSection[kNameSize];
    char workerUser[kNameSize];
    int32_t start;
    int32_t end;
    char title[kTitleSize];
    char details[kDetailsSize];
    int32_t field5;
    int32_t key[3];
};

// An activity as a stored record of kind 3 (foundation/FieldRecord.h). The writers always mark
// the same fields, bitmap 7F EA 00 00 C0 A8 F0 F0, at these places:
//   0 bitmap, 8 kind (3), 12 kind name (32 bytes, zero-filled), 44 and 48 zero, 52 field 5
//   (the requester), 56-64 the key (fields 6-8), 68 operation, 72 last update, 76 start,
//   80 end, 84 completed and 86 important (16 bits), 88 requester, 92 worker, 96 updated by,
//   100 title length L1, 104 title, 104 + L1 details length L2, 108 + L1 details, then the
//   four 32-byte names (requester section and user, worker section and user), zero-filled.
// The block is 240 + L1 + L2 bytes: the record and 4 zero bytes behind it. The host is handed
// the record itself (236 + L1 + L2), as its store refuses a block longer than the record it
// measures.
class ActivityRecordCodec {
public:
    enum Code {
        kNoLink = -10001,
        kBadArgument = -10002,
        kNameTooLong = -10003,
        kNoField5 = -16,
        // A record that lacks a field the writers always write (bitmap bytes 0-6).
        kMissingFields = -17,
        // A length below 0 or a value past the block.
        kCorrupt = -18,
    };
    static const int kTitleMax = 80;
    static const int kDetailsMax = 600;
    static const int kNameMax = 31;
    static const int kKeyWords = 3;

    // The link is not owned; null makes every call refuse.
    explicit ActivityRecordCodec(DataServiceLink* link) : link_(link) {}

    // The block for the record (operation and key as given), 240 + L1 + L2 bytes; the caller
    // has checked the arguments.
    static std::vector<uint8_t> Encode(const char* kindName, int32_t operation,
                                       const ActivityFields& fields, const int32_t key[kKeyWords]);
    // Reads a record of length bytes into out (zeroed first); every read stays inside the
    // block. 1, or: kNoLink for no record, kBadArgument for no out, kCorrupt, kNoField5,
    // kMissingFields, checked in that order.
    static int Decode(const uint8_t* record, int32_t length, DecodedActivity* out);

    // Stores the record as an add (operation 0, zero key) and reads the key the host wrote
    // into it into keyOut. The store's answer; kBadArgument (no link, kind name, text, name or
    // key out) or kNameTooLong (a name of 32 bytes or more) without sending anything.
    intptr_t AddRecord(const char* kindName, const ActivityFields& fields,
                       int32_t keyOut[kKeyWords]);
    // Stores a change (1) or deletion (2), or an add (0), of the key. The store's answer;
    // kNoLink (no link, kind name or text), kNameTooLong, or kBadArgument for another
    // operation, without sending anything.
    intptr_t StoreRecord(const char* kindName, int32_t operation, const ActivityFields& fields,
                         const int32_t key[kKeyWords]);
    // As Decode; kNoLink also without a link.
    int ReadRecord(const uint8_t* record, int32_t length, DecodedActivity* out) const;
    // The first byte of the field's value inside the record, or null (foundation/FieldRecord.h).
    static const uint8_t* FindField(const uint8_t* record, int32_t length, int field);

private:
    static int CheckNames(const ActivityFields& fields);
    intptr_t Send(const char* kindName, int32_t operation, const ActivityFields& fields,
                  const int32_t key[kKeyWords], int32_t keyOut[kKeyWords]);

    DataServiceLink* link_;
};
