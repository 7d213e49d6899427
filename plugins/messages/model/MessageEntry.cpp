/*
 * Converts message and answer entries between a MessageEntry and the field record in which they
 * are stored. Encode checks the entry, computes its exact size and writes a presence bitmap
 * followed by the field values. The readers all end in ReadEntry, which maps the fields in one
 * walk and then fills the entry group by group, stopping at the first group that fails with that
 * group's error code. Field numbers tie the two directions together, so a change to the layout
 * must be made in Encode, its bitmaps and the readers alike.
 */
#include "plugins/messages/model/MessageEntry.h"

#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/FieldRecord.h"

namespace {

// One presence bit per field, in the order IsPresent tests them. A field added to or dropped from
// Encode needs its bit changed here for that kind of entry.
const uint8_t kMessageBitmap[8] = {0x7F, 0xF8, 0x00, 0xC0, 0xC0, 0xA0, 0xFF, 0x60};
const uint8_t kAnswerBitmap[8] = {0x7F, 0xF8, 0x00, 0xFE, 0x00, 0xA0, 0xFF, 0x70};
const int32_t kNameWidth = 32;
const int32_t kMaxLength = INT32_MAX;

void AppendText(std::vector<uint8_t>* out, const std::string& text)
{
    // The length and the bytes are two fields to the readers, and no NUL is written, unlike the
    // texts of the pair list.
    ByteOrder::Append32(out, static_cast<int32_t>(text.size()));
    out->insert(out->end(), text.begin(), text.end());
}

bool IsPresent(const uint8_t* block, int field)
{
    // The highest bit of the first byte is field 0. Field 57 is in byte 7 under mask 0x40.
    return (block[field / 8] & (0x80 >> (field % 8))) != 0;
}

// A record's fields, found in one walk of the block.
struct Fields {
    // Only borrowed: Find returns pointers into this block, so it must stay alive while the fields
    // are being read.
    const uint8_t* block;
    RecordFieldMap map;

    // The value of the field and its width, or null when the field is absent.
    const uint8_t* Find(int field, int32_t* width) const
    {
        // A negative offset marks an absent field; width is then left alone, so callers set it
        // beforehand.
        if (map.offset[field] < 0) return nullptr;
        *width = map.width[field];
        return block + map.offset[field];
    }
};

// A 4-byte field into value; false when it is missing or of another width.
bool Read32(const Fields& fields, int field, int32_t* value)
{
    int32_t width = 0;
    const uint8_t* bytes = fields.Find(field, &width);
    if (bytes == nullptr || width != 4) return false;
    *value = ByteOrder::ReadI32(bytes);
    return true;
}

bool Read16(const Fields& fields, int field, int16_t* value)
{
    int32_t width = 0;
    const uint8_t* bytes = fields.Find(field, &width);
    // The two bytes are joined low byte first.
    if (bytes == nullptr || width != 2) return false;
    *value = static_cast<int16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

bool ReadBytes(const Fields& fields, int field, std::string* out)
{
    int32_t width = 0;
    const uint8_t* value = fields.Find(field, &width);
    if (value == nullptr) return false;
    out->assign(reinterpret_cast<const char*>(value), static_cast<size_t>(width));
    return true;
}

// Fields 6 to 12, 40, 42 and 25, which both entry kinds carry.
int ReadCommon(const Fields& fields, MessageEntry* entry)
{
    // The order of this table matters: entry i receives field 6 + i, so the three key parts are
    // fields 6 to 8 and time is field 12.
    int32_t* const keyFields[] = {&entry->key[0],    &entry->key[1],   &entry->key[2],
                                  &entry->operation, &entry->sentTime, &entry->sendTick,
                                  &entry->time};
    for (int i = 0; i < 7; ++i) {
        if (!Read32(fields, 6 + i, keyFields[i])) return MessageEntryFormat::kBadKey;
    }
    if (!Read32(fields, 40, &entry->senderId)) return MessageEntryFormat::kBadSender;
    if (!Read32(fields, 42, &entry->receiverId)) return MessageEntryFormat::kBadReceiver;
    if (!Read32(fields, 25, &entry->validity)) return MessageEntryFormat::kBadValidity;
    return 1;
}

int ReadTexts(const Fields& fields, MessageEntry* entry)
{
    std::string* const texts[] = {&entry->text, &entry->subject, &entry->name};
    for (int i = 0; i < 3; ++i) {
        int32_t stated = 0;
        // Each text has two error codes, one for its length field and the next lower one for its
        // bytes. A subject whose bytes are missing (i = 1) gives kBadText - 3.
        if (!Read32(fields, 48 + 2 * i, &stated)) return MessageEntryFormat::kBadText - 2 * i;
        if (!ReadBytes(fields, 49 + 2 * i, texts[i]))
            return MessageEntryFormat::kBadText - 2 * i - 1;
    }
    return 1;
}

// The pair list, then fields 54 and 55. Without a pair list (entries of old writers) field
// 54 is the value count itself, not a byte length.
int ReadListsAndValues(const Fields& fields, MessageEntry* entry)
{
    // Both the length and the list must be marked present; with only one of them the entry is read
    // as having no pair list.
    const bool pairList = IsPresent(fields.block, 57) && IsPresent(fields.block, 58);
    if (pairList) {
        int32_t pairLength = 0;
        if (!Read32(fields, 57, &pairLength)) return MessageEntryFormat::kBadPairLength;
        int32_t width = 0;
        const uint8_t* pairs = fields.Find(58, &width);
        if (pairs == nullptr || PairList::Read(pairs, width, &entry->addresses) != 1)
            return MessageEntryFormat::kBadPairList;
    }
    int32_t stated = 0;
    if (!Read32(fields, 54, &stated)) return MessageEntryFormat::kBadValueLength;
    int32_t width = 0;
    const uint8_t* values = fields.Find(55, &width);
    // With a pair list, a stated 12 means three values; without one, a stated 3 does.
    const int32_t count = pairList ? stated / 4 : stated;
    // A byte length that is not a multiple of 4 is refused, as is a negative or too large count.
    if (values == nullptr || stated < 0 || (pairList && stated % 4 != 0) ||
        count > MessageEntry::kMaxValues)
        return MessageEntryFormat::kBadValues;
    // Keeps the stated count even when the field holds fewer values. With a count of 3 and a width
    // of 8, valueCount is 3 but values gets only two.
    entry->valueCount = count;
    entry->values.clear();
    for (int32_t i = 0; i < count && 4 * (i + 1) <= width; ++i)
        entry->values.push_back(ByteOrder::ReadI32(values + 4 * i));
    return 1;
}

int ReadMessageFields(const Fields& fields, MessageEntry* entry)
{
    if (!Read16(fields, 32, &entry->kind) || !Read16(fields, 33, &entry->urgent))
        return MessageEntryFormat::kBadKind;
    return 1;
}

int ReadAnswerFields(const Fields& fields, MessageEntry* entry)
{
    if (!Read32(fields, 26, &entry->answer)) return MessageEntryFormat::kBadAnswer;
    for (int i = 0; i < 3; ++i) {
        if (!Read32(fields, 27 + i, &entry->messageKey[i]))
            return MessageEntryFormat::kBadMessageKey;
    }
    entry->replyUrgent = 0;
    // This field may be absent, which leaves 0, but if it is present with the wrong width the
    // entry is refused.
    if (IsPresent(fields.block, 30) && !Read32(fields, 30, &entry->replyUrgent))
        return MessageEntryFormat::kBadReplyUrgent;
    entry->answeredBy = 0;
    int32_t width = 0;
    const uint8_t* answeredBy = fields.Find(59, &width);
    // An absent or too short field leaves 0 and is no error; of a longer one only the first 4
    // bytes are used.
    if (answeredBy != nullptr && width >= 4) entry->answeredBy = ByteOrder::ReadI32(answeredBy);
    return 1;
}

}  // namespace

namespace MessageEntryFormat {

int Encode(const MessageEntry& entry, const char* itemName, std::vector<uint8_t>* out)
{
    const bool answer = entry.entryKind == MessageEntry::kAnswer;
    if (out == nullptr || itemName == nullptr ||
        (!answer && entry.entryKind != MessageEntry::kMessage))
        return 0;
    const size_t nameLength = std::strlen(itemName);
    const size_t valueCount = entry.values.size();
    // The name must be shorter than its 32-byte field, so at least one zero byte follows it. An
    // answer without values is refused here because ReadEntry would reject it.
    if (nameLength == 0 || nameLength >= kNameWidth || entry.operation < kRecordAdd ||
        entry.operation > kRecordDelete || valueCount > MessageEntry::kMaxValues ||
        (answer && valueCount == 0))
        return 0;
    const int64_t pairSize = PairList::Size(entry.addresses);
    // 124 is the fixed part of a message entry: bitmap 8, kind 4, name 32, then 12 for the next
    // three numbers, 12 for the key, 24 for the six numbers after it, 4 for kind and urgent, 8 for
    // sender and receiver, and 20 for the five lengths. An answer has 20 bytes in place of those 4
    // and 8 more at the end, hence 148. The sum is made in 64 bits so that it cannot wrap before
    // the check.
    const int64_t total = (answer ? 148 : 124) + static_cast<int64_t>(entry.text.size()) +
                          static_cast<int64_t>(entry.subject.size()) +
                          static_cast<int64_t>(entry.name.size()) +
                          4 * static_cast<int64_t>(valueCount) + pairSize;
    // Size reports lists that are too large as -1, which must be caught here because it is already
    // part of the total.
    if (pairSize < 0 || total > kMaxLength) return 0;

    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(total));
    const uint8_t* bitmap = answer ? kAnswerBitmap : kMessageBitmap;
    // The values follow the bitmap in ascending order of the field numbers that the readers look
    // up. The order of the appends below is therefore part of the format.
    bytes.insert(bytes.end(), bitmap, bitmap + 8);
    ByteOrder::Append32(&bytes, kRecordKindMessage);
    bytes.insert(bytes.end(), itemName, itemName + nameLength);
    bytes.insert(bytes.end(), kNameWidth - nameLength, 0);
    ByteOrder::Append32(&bytes, 0);
    ByteOrder::Append32(&bytes, 0);
    // This place holds the receiver for an answer and the sender for a message. Both ids are
    // written again further down for either kind.
    ByteOrder::Append32(&bytes, answer ? entry.receiverId : entry.senderId);
    for (int32_t part : entry.key) ByteOrder::Append32(&bytes, part);
    ByteOrder::Append32(&bytes, entry.operation);
    ByteOrder::Append32(&bytes, entry.sentTime);
    ByteOrder::Append32(&bytes, entry.sendTick);
    ByteOrder::Append32(&bytes, entry.time);
    ByteOrder::Append32(&bytes, entry.entryKind);
    ByteOrder::Append32(&bytes, entry.validity);
    if (answer) {
        ByteOrder::Append32(&bytes, entry.answer);
        for (int32_t part : entry.messageKey) ByteOrder::Append32(&bytes, part);
        ByteOrder::Append32(&bytes, entry.replyUrgent);
    } else {
        ByteOrder::Append16(&bytes, entry.kind);
        ByteOrder::Append16(&bytes, entry.urgent);
    }
    ByteOrder::Append32(&bytes, entry.senderId);
    ByteOrder::Append32(&bytes, entry.receiverId);
    AppendText(&bytes, entry.text);
    AppendText(&bytes, entry.subject);
    AppendText(&bytes, entry.name);
    // A byte length, not a count, because the pair list is always written with it; three values
    // give 12. The number comes from the values themselves, not from valueCount.
    ByteOrder::Append32(&bytes, static_cast<int32_t>(4 * valueCount));
    for (int32_t value : entry.values) ByteOrder::Append32(&bytes, value);
    ByteOrder::Append32(&bytes, static_cast<int32_t>(pairSize));
    // Even three empty lists take their 12 bytes of counts, so a reader finds the pair list in
    // every entry written here.
    PairList::Write(entry.addresses, &bytes);
    if (answer) {
        ByteOrder::Append32(&bytes, entry.answeredBy);
        ByteOrder::Append32(&bytes, 0);
    }
    // The entry is appended only when finished, so a refused one adds nothing to out, and what out
    // already held stays in front.
    out->insert(out->end(), bytes.begin(), bytes.end());
    return 1;
}

namespace {

// Reads an entry of the kind wanted (0: either kind) in one walk of its fields.
int ReadEntry(const uint8_t* block, int32_t length, int32_t wanted, MessageEntry* entry)
{
    if (entry == nullptr) return kNoData;
    *entry = MessageEntry();
    Fields fields;
    fields.block = block;
    // The map must be filled before any field is read. A block that cannot be walked, an unknown
    // kind and a kind other than the one wanted all give kNoData.
    if (MapRecordFields(block, length, &fields.map) < 0 || !Read32(fields, 24, &entry->entryKind) ||
        (entry->entryKind != MessageEntry::kMessage && entry->entryKind != MessageEntry::kAnswer) ||
        (wanted != 0 && entry->entryKind != wanted))
        return kNoData;
    // Each group is read only if the one before it returned 1. On failure the entry keeps the
    // fields read so far, so its contents count only when the result is 1.
    int result = ReadCommon(fields, entry);
    if (result == 1)
        result = entry->entryKind == MessageEntry::kAnswer ? ReadAnswerFields(fields, entry)
                                                           : ReadMessageFields(fields, entry);
    if (result == 1) result = ReadTexts(fields, entry);
    if (result == 1) result = ReadListsAndValues(fields, entry);
    // An answer carries the write time of the message it answers as its first value.
    if (result == 1 && entry->entryKind == MessageEntry::kAnswer && entry->values.empty())
        result = kBadValues;
    return result;
}

}  // namespace

int ReadMessageEntry(const uint8_t* block, int32_t length, MessageEntry* entry)
{
    return ReadEntry(block, length, MessageEntry::kMessage, entry);
}

int ReadAnswerEntry(const uint8_t* block, int32_t length, MessageEntry* entry)
{
    return ReadEntry(block, length, MessageEntry::kAnswer, entry);
}

int Decode(const uint8_t* block, int32_t length, MessageEntry* entry)
{
    // Passing 0 accepts both kinds; the caller tells them apart by entryKind.
    return ReadEntry(block, length, 0, entry);
}

int32_t GetEntryKind(const uint8_t* block, int32_t length)
{
    // Looks up the kind without decoding the rest. The number is returned as stored, so it may be
    // one that ReadEntry does not accept.
    int32_t kind = -1;
    if (block == nullptr || MeasureFieldRecord(block, length) < 0 ||
        ReadRecordInt32(block, length, 24, &kind) != 1)
        return -1;
    return kind;
}

}  // namespace MessageEntryFormat
