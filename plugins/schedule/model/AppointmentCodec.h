#pragma once

#include "plugins/schedule/model/AppointmentRecord.h"

#include <cstdint>
#include <vector>

class DataServiceLink;

// An appointment as a stored record of kind 1 (foundation/FieldRecord.h), and back. The
// writers always mark the same fields: bitmap 7F EB C0 80 00 80 C0 00, that is fields 1-10,
// 12, 14-17, 24, 40, 48 and 49:
//   1 kind (1), 2 item name (32 bytes, NUL-padded), 3 and 4 reserved (0), 5 the user whose
//   schedule holds it, 6-8 the record key (0 for an add: the host assigns it), 9 operation,
//   10 day key, 12 stamp, 14-17 start, end, result start, result end, 24 colour, 40 writer,
//   48 text length, 49 the text without NUL.
// The block is the record followed by 4 zero bytes: 112 + text length bytes; the host is
// handed the record itself (108 + text length), as its store measures what it keeps.
class AppointmentCodec {
public:
    enum DecodeCode {
        kNoBlock = -1,
        kNoOutput = -2,
        kNoOperation = -3,
        kNoDayKey = -4,
        kNoWriter = -5,
        kBadTextLength = -6,
        kNoStamp = -8,
        kNoTimes = -9,
        kNoColour = -10,
        kNoTextLength = -12,
        kNoText = -13,
        kNoKey1 = -17,
        kNoKey2 = -18,
        kNoKey3 = -19,
    };

    // The link is not owned; null makes every call refuse.
    explicit AppointmentCodec(DataServiceLink* link) : link_(link) {}

    // Bytes of text that the record keeps: for a private text (byte 0 is 0, then TAB) its
    // header and the visible text up to its NUL, else the text up to its NUL; at most 128,
    // cut between characters.
    static int TextLength(const char* text);
    // The block for record (its op and key as given), or an empty vector when the tag does not
    // fit its 31 characters.
    static std::vector<uint8_t> Encode(const char* tag, int32_t user, int32_t writer,
                                       const AppointmentRecord& record);
    // Reads a block of length bytes into out; every read stays inside the block. 1, or the
    // first failing check's code, in the order of the enum's table: -1, -2, -3, -4, -5, -8,
    // -9, -10, -12, -6, -13, -17, -18, -19. out is zeroed first. A record whose text (or what
    // follows it) runs past the block has a bad text length (-6); one that is corrupt before
    // its text has no readable operation (-3).
    static int DecodeBlock(const uint8_t* block, int32_t length, AppointmentRecord* out);

    // Sends record as an add (key 0, op 0) and writes the key the host assigned into it.
    // The store's answer, or 0 when refused (no link, no tag, no record).
    intptr_t Add(const char* tag, int32_t user, int32_t writer, AppointmentRecord* record);
    // Sends a change (op 1) or delete (op 2) of the record's key; 0 when refused.
    intptr_t Change(int op, const char* tag, int32_t user, int32_t writer,
                    const AppointmentRecord& record);
    // As DecodeBlock; -1 also when there is no link.
    int Decode(const uint8_t* block, int32_t length, AppointmentRecord* out) const;

private:
    intptr_t Send(const char* tag, int32_t user, const std::vector<uint8_t>& block,
                  AppointmentRecord* keyOut);

    DataServiceLink* link_;
};
