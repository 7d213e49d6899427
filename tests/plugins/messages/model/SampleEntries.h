#pragma once
// A message entry and an answer entry with every field set, and their bytes as the entry
// tables lay them out: the tests compare the encoder with them, the fuzz targets take their
// truncations as seeds.

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/messages/model/MessageEntry.h"

namespace SampleEntries {

const char kItemName[] = "message0100";

inline std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char ch : hex) {
        if (ch != ' ' && ch != '\n') digits += ch;
    }
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline AddressEntry* Address(const char* address, const char* name)
{
    AddressEntry* entry = new AddressEntry;
    entry->Assign(address, static_cast<int32_t>(std::string(address).size()), name,
                  static_cast<int32_t>(std::string(name).size()));
    return entry;
}

inline MessageEntry Message()
{
    MessageEntry entry;
    entry.entryKind = MessageEntry::kMessage;
    entry.operation = 1;
    entry.key[0] = 1;
    entry.key[1] = 2;
    entry.key[2] = 3;
    entry.sentTime = 0x12345678;
    entry.sendTick = 0x100;
    entry.time = 0x12345680;
    entry.validity = -2;
    entry.kind = 1;
    entry.urgent = 1;
    entry.senderId = 10002;
    entry.receiverId = 10003;
    entry.text = "hi";
    entry.subject = "s";
    entry.values = {0, 0};
    entry.valueCount = 2;
    entry.addresses.lists[0].emplace_back(Address("a@b", "N"));
    return entry;
}

// Field by field, in the order of the message entry's table.
const char kMessageHex[] =
    "7F F8 00 C0 C0 A0 FF 60"                          // bitmap
    "02 00 00 00"                                      // 1 record kind
    "6D 65 73 73 61 67 65 30 31 30 30 00 00 00 00 00"  // 2 "message0100"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"  //
    "00 00 00 00  00 00 00 00"                         // 3, 4
    "12 27 00 00"                                      // 5 senderId
    "01 00 00 00  02 00 00 00  03 00 00 00"            // 6-8 key
    "01 00 00 00"                                      // 9 operation: change
    "78 56 34 12  00 01 00 00  80 56 34 12"            // 10 sentTime, 11 tick, 12 writeTime
    "01 00 00 00  FE FF FF FF"                         // 24 message, 25 validity
    "01 00  01 00"                                     // 32 kind, 33 urgent
    "12 27 00 00  13 27 00 00"                         // 40 sender, 42 receiver
    "02 00 00 00  68 69"                               // 48, 49 text
    "01 00 00 00  73"                                  // 50, 51 subject
    "00 00 00 00"                                      // 52, 53 name text
    "08 00 00 00  00 00 00 00 00 00 00 00"             // 54, 55 two attachments
    "1A 00 00 00"                                      // 57 P = 26
    "01 00 00 00 00 00 00 00 00 00 00 00"              // 58 counts
    "03 00 00 00 61 40 62 00 01 00 00 00 4E 00";       // {3, "a@b", 1, "N"}

inline MessageEntry Answer()
{
    MessageEntry entry;
    entry.entryKind = MessageEntry::kAnswer;
    entry.operation = 0;
    entry.key[0] = 4;
    entry.key[1] = 5;
    entry.key[2] = 6;
    entry.sentTime = 0x12345678;
    entry.sendTick = 0x100;
    entry.time = 0x12345690;
    entry.validity = -2;
    entry.answer = 1;
    entry.messageKey[0] = 1;
    entry.messageKey[1] = 2;
    entry.messageKey[2] = 3;
    entry.replyUrgent = 2;
    entry.senderId = 10002;
    entry.receiverId = 10003;
    entry.text = "ok";
    entry.name = "R";
    entry.values = {0x12345680};
    entry.valueCount = 1;
    entry.answeredBy = 10003;
    return entry;
}

const char kAnswerHex[] =
    "7F F8 00 FE 00 A0 FF 70"                           // bitmap
    "02 00 00 00"                                       // 1
    "6D 65 73 73 61 67 65 30 31 30 30 00 00 00 00 00"   // 2
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"   //
    "00 00 00 00  00 00 00 00"                          // 3, 4
    "13 27 00 00"                                       // 5 receiverId
    "04 00 00 00  05 00 00 00  06 00 00 00"             // 6-8 answer key
    "00 00 00 00"                                       // 9 new
    "78 56 34 12  00 01 00 00  90 56 34 12"             // 10, 11, 12 replyTime
    "02 00 00 00  FE FF FF FF"                          // 24 answer, 25 validity
    "01 00 00 00"                                       // 26 answer
    "01 00 00 00  02 00 00 00  03 00 00 00"             // 27-29 message key
    "02 00 00 00"                                       // 30 replyUrgent
    "12 27 00 00  13 27 00 00"                          // 40, 42
    "02 00 00 00  6F 6B"                                // 48, 49 reply text
    "00 00 00 00"                                       // 50, 51 reply subject
    "01 00 00 00  52"                                   // 52, 53 receiver name
    "04 00 00 00  80 56 34 12"                          // 54, 55 the message's writeTime
    "0C 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00"  // 57, 58 empty lists
    "13 27 00 00  00 00 00 00";                         // 59 answeredBy, 8 bytes

}  // namespace SampleEntries
