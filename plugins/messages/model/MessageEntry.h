#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/messages/model/AddressLists.h"

// One stored entry of the messages plug-in: a message, or the answer to one, as a record of
// kind 2 in the host's field format (foundation/FieldRecord.h). Message entries carry fields
// 1-12, 24, 25, 32, 33, 40, 42 and 48-58; answer entries fields 1-12, 24-30, 40, 42 and
// 48-59, where field 59 (who answered) is stored as 8 bytes though readers give it 32.
// Texts are stored without a NUL; field 54 is the byte length of the values in field 55;
// field 57 the byte length of the pair list in field 58 (AddressLists.h).
struct MessageEntry {
    static const int32_t kMessage = 1;
    static const int32_t kAnswer = 2;
    // A message has at most 255 attachments; an answer's values are the message's write
    // time and then one per attachment, at most 255 in all.
    static const int32_t kMaxValues = 255;

    int32_t entryKind = kMessage;  // field 24
    int32_t operation = 0;         // 9: 0 new, 1 change, 2 delete
    int32_t key[3] = {};           // 6-8: the entry's record key, 0 0 0 for a new one
    int32_t sentTime = 0;          // 10
    int32_t sendTick = 0;          // 11
    int32_t time = 0;              // 12: a message's write time, an answer's reply time
    int32_t validity = 0;          // 25
    int16_t kind = 0;              // 32, message: 0 message, 1 secret, 2 mail to send, 3 mail
    int16_t urgent = 0;            // 33, message
    int32_t answer = -1;           // 26, answer: which fixed answer, -1 none
    int32_t messageKey[3] = {};    // 27-29, answer: the key of the message answered
    int32_t replyUrgent = 0;       // 30, answer
    int32_t senderId = -1;         // 40
    int32_t receiverId = -1;       // 42
    std::string text;              // 49: a message's text, an answer's reply text
    std::string subject;           // 51
    std::string name;              // 53: the name text
    int32_t valueCount = 0;        // values stated by field 54
    std::vector<int32_t> values;   // 55: a message's zeros; an answer's write time, zeros
    AddressLists addresses;        // 58
    int32_t answeredBy = 0;        // 59, answer
};

namespace MessageEntryFormat {

// Decode results besides 1: the field that was missing or bad.
enum DecodeError {
    kNoData = -1,
    kBadKind = -3,  // fields 32 and 33 of a message
    kBadSender = -5,
    kBadReceiver = -6,
    kBadAnswer = -7,
    kBadMessageKey = -8,
    kBadValidity = -9,
    kBadText = -12,  // -12 to -17: fields 48 to 53
    kBadValueLength = -18,
    kBadValues = -19,
    kBadKey = -21,  // fields 6 to 12
    kBadReplyUrgent = -24,
    kBadPairLength = -57,
    kBadPairList = -58,
};

// The entry's bytes appended to out, with the item name (1 to 31 characters) in field 2.
// 1, or 0 when refused: no or a bad item name, an operation outside 0..2, more values than
// kMaxValues (an answer needs at least its first), or an entry beyond 31 bits.
int Encode(const MessageEntry& entry, const char* itemName, std::vector<uint8_t>* out);

// Read the entry in the length bytes of block; 1, or a DecodeError. Every length is checked
// against the block before it is used. ReadMessageEntry takes only a message, ReadAnswerEntry
// only an answer (another kind is kNoData); Decode takes either, by field 24.
int ReadMessageEntry(const uint8_t* block, int32_t length, MessageEntry* entry);
int ReadAnswerEntry(const uint8_t* block, int32_t length, MessageEntry* entry);
int Decode(const uint8_t* block, int32_t length, MessageEntry* entry);

// Field 24: 1 message, 2 answer; -1 when it is missing or the block is no whole record.
int32_t GetEntryKind(const uint8_t* block, int32_t length);

}  // namespace MessageEntryFormat
