/*
 * Turns activity fields into the flat record that the host stores, and stored records back into
 * fields. AddRecord and StoreRecord screen their arguments and then share Send, which has Encode
 * lay out the block, wraps it in a DataRequest and passes it to the link's Store; for an add it
 * then reads the key back out of the request. Decode goes the other way: it maps the field
 * offsets, compares the widths with those the writers use, and only then reads values by offset.
 * Encode checks nothing itself and depends on the screening done before it.
 */
#include "plugins/activity/model/ActivityRecordCodec.h"

#include "foundation/ByteOrder.h"
#include "foundation/DataRequest.h"
#include "foundation/FieldRecord.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "foundation/ShiftJisCut.h"

#include <cstring>

namespace {

// Encode allocates these zero bytes behind the record, and Send leaves them out of the length it
// gives to AddBlock.
const size_t kTrailerBytes = 4;
const size_t kTextWidth = 32;
// Adds up as bitmap 8, kind 4, kind name 32, ten values 40, the two flags 4, three user ids 12,
// two text lengths 8 and four names 128. A field added to Encode must be added here too, or the
// writes run past the block.
const size_t kFixedBytes = 236;  // the record without its two texts

enum Field {
    kFieldOperation = 9,
    kFieldLastUpdate = 10,
    kFieldStart = 12,
    kFieldEnd = 14,
    kFieldCompleted = 32,
    kFieldImportant = 33,
    kFieldRequester = 40,
    kFieldWorker = 42,
    kFieldUpdatedBy = 44,
    kFieldTitle = 49,
    kFieldDetails = 51,
    kFieldRequesterSection = 56,
};
const int kField5 = 5;

const uint8_t kBitmap[8] = {0x7F, 0xEA, 0x00, 0x00, 0xC0, 0xA8, 0xF0, 0xF0};
// Bitmap byte 7 as the writers write it: the four names are there. Any other value means none.
const uint8_t kNamesByte = 0xF0;

// The bytes of text that a record keeps: up to its NUL, at most limit, whole characters.
size_t TextBytes(const char* text, size_t limit)
{
    // The scan stops one byte past the limit, so a long text is not walked to its end and still
    // shows as too long: with a limit of 80, a text of 200 bytes is measured as 81.
    return ShiftJisCut::WholeLength(text, strnlen(text, limit + 1), limit);
}

// Returns the position behind the written value, as PutBytes does, so that Encode can chain the
// fields. Neither checks for room; the size Encode gives the block has to cover every write.
uint8_t* Put32(uint8_t* at, int32_t value)
{
    ByteOrder::Write32(at, static_cast<uint32_t>(value));
    return at + 4;
}

uint8_t* PutBytes(uint8_t* at, const char* text, size_t length)
{
    std::memcpy(at, text, length);
    return at + length;
}

// Copies value bytes cut to whole characters within limit, NUL-terminated.
void CopyCut(char* out, const uint8_t* value, size_t length, size_t limit)
{
    const char* text = reinterpret_cast<const char*>(value);
    const size_t kept = ShiftJisCut::WholeLength(text, length, limit);
    std::memcpy(out, text, kept);
    // The cut keeps at most limit bytes, so out needs limit + 1 of them; Decode therefore passes
    // each buffer's size less one.
    out[kept] = '\0';
}

// Every field the writers write (the names only when bitmap byte 7 says so) is present with
// its width: a record of another kind can give a field another one (kind 2 makes field 57 a
// length).
bool HasAllFields(const RecordFieldMap& map, bool withNames)
{
    for (int field = 1; field < 64; ++field) {
        // The two texts vary in length, so there is no fixed width to compare.
        if (field == kFieldTitle || field == kFieldDetails) continue;
        // A field's bit is in byte field / 8, counted from the high end. Field 14 is byte 1 with
        // mask 0x80 >> 6 = 0x02, which is set in 0xEA, so it is checked; field 13 has mask 0x04,
        // not set there, and is passed over.
        const bool written = (kBitmap[field / 8] & (0x80 >> (field % 8))) != 0;
        if (!written || (field >= kFieldRequesterSection && !withNames)) continue;
        const int32_t width = field == 2 || field >= 56 ? static_cast<int32_t>(kTextWidth)
                              : field == kFieldCompleted || field == kFieldImportant ? 2
                                                                                     : 4;
        if (map.width[field] != width) return false;
    }
    return true;
}

}  // namespace

// Writes the record front to back with one moving position, after fixing the block's size from the
// cut text lengths. A title of 10 bytes and details of 20 give 236 + 10 + 20 + 4 = 270 bytes, of
// which Send hands over 266.
std::vector<uint8_t> ActivityRecordCodec::Encode(const char* kindName, int32_t operation,
                                                 const ActivityFields& fields,
                                                 const int32_t key[kKeyWords])
{
    const size_t titleLength = TextBytes(fields.title, kTitleMax);
    const size_t detailsLength = TextBytes(fields.details, kDetailsMax);
    // The zero fill matters: the padding behind the kind name and the four names, and the trailer,
    // are not written again below.
    std::vector<uint8_t> block(kFixedBytes + titleLength + detailsLength + kTrailerBytes, 0);
    uint8_t* at = PutBytes(block.data(), reinterpret_cast<const char*>(kBitmap), sizeof kBitmap);
    at = Put32(at, kRecordKindActivity);
    // At most 31 bytes are copied, so a zero always follows the kind name; the position then moves
    // by the full 32 whatever its length.
    std::memcpy(at, kindName, strnlen(kindName, kTextWidth - 1));
    at += kTextWidth;
    // Fields 3 to 10, 12 and 14, in the order of the bits set in kBitmap. The values carry no tag
    // of their own, so the order here and the bitmap must change together.
    const int32_t values[] = {
        0,      0,         fields.field5,     key[0],       key[1],
        key[2], operation, fields.lastUpdate, fields.start, fields.end,
    };
    for (int32_t value : values) at = Put32(at, value);
    // Two 16-bit fields share one 32-bit write, completed in the low half and important in the
    // high half. Going through uint16_t keeps a negative completed from spreading its sign into
    // the other half: completed -1 with important 0 gives 0x0000FFFF.
    ByteOrder::Write32(at, static_cast<uint16_t>(fields.completed) |
                               static_cast<uint32_t>(static_cast<uint16_t>(fields.important))
                                   << 16);
    at += 4;
    at = Put32(at, fields.requester);
    at = Put32(at, fields.worker);
    at = Put32(at, fields.updatedBy);
    at = Put32(at, static_cast<int32_t>(titleLength));
    at = PutBytes(at, fields.title, titleLength);
    at = Put32(at, static_cast<int32_t>(detailsLength));
    at = PutBytes(at, fields.details, detailsLength);
    for (const char* name :
         {fields.requesterSection, fields.requesterUser, fields.workerSection, fields.workerUser}) {
        // The copy is not capped at the slot: a name longer than 32 bytes would spill into the
        // next one, so CheckNames must have passed before Encode is called.
        PutBytes(at, name, std::strlen(name));
        at += kTextWidth;
    }
    return block;
}

// Works in two stages: everything that can refuse the record comes first, then the values are
// copied by their mapped offsets with no further way to fail.
int ActivityRecordCodec::Decode(const uint8_t* record, int32_t length, DecodedActivity* out)
{
    if (record == nullptr) return kNoLink;
    if (out == nullptr) return kBadArgument;
    // Cleared before the record is examined, so a refused record leaves out all zero and not half
    // filled.
    std::memset(out, 0, sizeof *out);
    RecordFieldMap map;
    if (MapRecordFields(record, length, &map) < 0) return kCorrupt;
    if (map.offset[kField5] < 0) return kNoField5;
    const bool withNames = record[7] == kNamesByte;
    if (!HasAllFields(map, withNames)) return kMissingFields;
    auto int32At = [&](int field) { return ByteOrder::ReadI32(record + map.offset[field]); };
    auto int16At = [&](int field) {
        return static_cast<int16_t>(ByteOrder::ReadU16(record + map.offset[field]));
    };
    out->field5 = int32At(kField5);
    for (int i = 0; i < kKeyWords; ++i) out->key[i] = int32At(kFieldKeyDate + i);
    out->operation = int32At(kFieldOperation);
    out->lastUpdate = int32At(kFieldLastUpdate);
    out->start = int32At(kFieldStart);
    out->end = int32At(kFieldEnd);
    out->completed = int16At(kFieldCompleted);
    out->important = int16At(kFieldImportant);
    out->requester = int32At(kFieldRequester);
    out->worker = int32At(kFieldWorker);
    out->updatedBy = int32At(kFieldUpdatedBy);
    CopyCut(out->title, record + map.offset[kFieldTitle],
            static_cast<size_t>(map.width[kFieldTitle]), DecodedActivity::kTitleSize - 1);
    CopyCut(out->details, record + map.offset[kFieldDetails],
            static_cast<size_t>(map.width[kFieldDetails]), DecodedActivity::kDetailsSize - 1);
    // A record without names is still a good one: the four strings and both free-text marks keep
    // their zeros from the memset.
    if (!withNames) return 1;
    char* const names[] = {out->requesterSection, out->requesterUser, out->workerSection,
                           out->workerUser};
    for (int i = 0; i < 4; ++i) {
        const uint8_t* value = record + map.offset[kFieldRequesterSection + i];
        // A name sits in a fixed slot padded with zeros, so its length is found by its NUL. Up to
        // 31 bytes can be stored, but at most 20, cut to whole characters, reach the decoded name.
        const size_t textLength = strnlen(reinterpret_cast<const char*>(value), kTextWidth);
        CopyCut(names[i], value, textLength, DecodedActivity::kNameSize - 1);
    }
    // Either of the two names is enough to mark a party as typed in by hand; a party chosen from
    // the organisation has both empty.
    out->requesterFreeText = out->requesterSection[0] != '\0' || out->requesterUser[0] != '\0';
    out->workerFreeText = out->workerSection[0] != '\0' || out->workerUser[0] != '\0';
    return 1;
}

int ActivityRecordCodec::ReadRecord(const uint8_t* record, int32_t length,
                                    DecodedActivity* out) const
{
    if (link_ == nullptr) return kNoLink;
    return Decode(record, length, out);
}

const uint8_t* ActivityRecordCodec::FindField(const uint8_t* record, int32_t length, int field)
{
    return FindRecordField(record, length, field);
}

// Keeps a closing zero in each 32-byte slot: 31 bytes pass, 32 are refused. It measures all four
// names, so a null among them has to be ruled out by the caller first.
int ActivityRecordCodec::CheckNames(const ActivityFields& fields)
{
    for (const char* name :
         {fields.requesterSection, fields.requesterUser, fields.workerSection, fields.workerUser}) {
        if (std::strlen(name) > static_cast<size_t>(kNameMax)) return kNameTooLong;
    }
    return 1;
}

intptr_t ActivityRecordCodec::AddRecord(const char* kindName, const ActivityFields& fields,
                                        int32_t keyOut[kKeyWords])
{
    const bool namesGiven = fields.requesterSection != nullptr && fields.requesterUser != nullptr &&
                            fields.workerSection != nullptr && fields.workerUser != nullptr;
    if (link_ == nullptr || kindName == nullptr || fields.title == nullptr ||
        fields.details == nullptr || !namesGiven || keyOut == nullptr ||
        std::strlen(kindName) >= kTextWidth)
        return kBadArgument;
    if (CheckNames(fields) != 1) return kNameTooLong;
    // A new record has no key yet, so zeros go out and keyOut is filled from the request after the
    // store.
    const int32_t zero[kKeyWords] = {};
    return Send(kindName, 0, fields, zero, keyOut);
}

intptr_t ActivityRecordCodec::StoreRecord(const char* kindName, int32_t operation,
                                          const ActivityFields& fields,
                                          const int32_t key[kKeyWords])
{
    // The order of the tests decides the answer: a missing text or key, or a kind name of 32 bytes
    // or more, gives kNoLink here, while a missing name gives kBadArgument below. When a name is
    // too long and the operation is wrong as well, kNameTooLong wins.
    if (link_ == nullptr || kindName == nullptr || fields.title == nullptr ||
        fields.details == nullptr || key == nullptr || std::strlen(kindName) >= kTextWidth)
        return kNoLink;
    const bool namesGiven = fields.requesterSection != nullptr && fields.requesterUser != nullptr &&
                            fields.workerSection != nullptr && fields.workerUser != nullptr;
    if (!namesGiven) return kBadArgument;
    if (CheckNames(fields) != 1) return kNameTooLong;
    if (operation < kRecordAdd || operation > kRecordDelete) return kBadArgument;
    return Send(kindName, operation, fields, key, nullptr);
}

intptr_t ActivityRecordCodec::Send(const char* kindName, int32_t operation,
                                   const ActivityFields& fields, const int32_t key[kKeyWords],
                                   int32_t keyOut[kKeyWords])
{
    const std::vector<uint8_t> block = Encode(kindName, operation, fields, key);
    // The host keeps the record under its updater when he is one of the two parties, else
    // under the requester; it writes the record to the other party's item as well.
    const bool updaterIsParty =
        fields.updatedBy == fields.requester || fields.updatedBy == fields.worker;
    // With requester 5 (also in field5) and worker 7, an update by 7 goes under 7, while one by 9,
    // who is neither party, goes under 5.
    DataRequest request(kRecordKindActivity, kindName,
                        updaterIsParty ? fields.updatedBy : fields.field5);
    if (request.AddBlock(block.data(), static_cast<unsigned>(block.size() - kTrailerBytes)) < 0)
        return kBadArgument;
    const intptr_t result = link_->Store(&request);
    if (keyOut != nullptr) {
        // The key comes back inside the request's own block, so it has to be read after Store and
        // before Clear.
        const uint8_t* stored = request.GetBlock(0);
        const int32_t length = static_cast<int32_t>(request.GetBlockLength(0));
        for (int i = 0; i < kKeyWords; ++i)
            ReadRecordInt32(stored, length, kFieldKeyDate + i, &keyOut[i]);
    }
    request.Clear();
    return result;
}
