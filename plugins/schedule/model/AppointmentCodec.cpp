#include "plugins/schedule/model/AppointmentCodec.h"

#include "foundation/ByteOrder.h"
#include "foundation/DataRequest.h"
#include "foundation/FieldRecord.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "foundation/ShiftJisCut.h"

#include <cstring>

namespace {

const int kTrailerBytes = 4;

enum Field {
    kFieldKind = 1,
    kFieldTag = 2,
    kFieldUser = 5,
    kFieldKey1 = 6,
    kFieldKey2 = 7,
    kFieldKey3 = 8,
    kFieldOp = 9,
    kFieldDayKey = 10,
    kFieldStamp = 12,
    kFieldStart = 14,
    kFieldEnd = 15,
    kFieldResultStart = 16,
    kFieldResultEnd = 17,
    kFieldColour = 24,
    kFieldWriter = 40,
    kFieldTextLength = 48,
    kFieldText = 49,
};

// The bytes of text up to its NUL, at most limit, cut between characters.
size_t BoundedLength(const char* text, size_t limit)
{
    return ShiftJisCut::WholeLength(text, strnlen(text, limit + 1), limit);
}

// The bitmap of every record the writers make, and where its values stand.
const uint8_t kBitmap[8] = {0x7F, 0xEB, 0xC0, 0x80, 0x00, 0x80, 0xC0, 0x00};
const size_t kTagWidth = 32;
const int32_t kUserAt = 52;
const int32_t kTextLengthAt = 104;
const size_t kFixedEnd = 108;

uint8_t* PutLe32(uint8_t* at, int32_t value)
{
    ByteOrder::Write32(at, value);
    return at + 4;
}

// A record with the writers' bitmap holds every field at a fixed place, so it is read
// without walking the bitmap; false for any other record (or a bad text length), which the
// field-by-field reader then judges.
bool DecodeWritersLayout(const uint8_t* block, int32_t length, AppointmentRecord* out)
{
    if (length < static_cast<int32_t>(kFixedEnd) || std::memcmp(block, kBitmap, 8) != 0)
        return false;
    const int32_t textLength = ByteOrder::ReadI32(block + kTextLengthAt);
    if (textLength < 0 || textLength > kAppointmentTextMax ||
        textLength > length - static_cast<int32_t>(kFixedEnd))
        return false;
    const uint8_t* at = block + kUserAt + 4;  // field 6
    int32_t* const fields[] = {&out->key1,        &out->key2,     &out->key3,  &out->op,
                               &out->dayKey,      &out->stamp,    &out->start, &out->end,
                               &out->resultStart, &out->resultEnd};
    for (int32_t* field : fields) {
        *field = ByteOrder::ReadI32(at);
        at += 4;
    }
    out->colour = static_cast<uint32_t>(ByteOrder::ReadI32(at));
    out->writer = ByteOrder::ReadI32(at + 4);
    std::memcpy(out->text, block + kFixedEnd, static_cast<size_t>(textLength));
    return true;
}

// Where the record's fields lie. A record that runs past its block is read as far as its
// text: the fields from the text on are left out, and *pastTheText tells that they did not
// fit. false when even that part does not fit.
bool MapFields(const uint8_t* block, int32_t length, RecordFieldMap* map, bool* pastTheText)
{
    if (MapRecordFields(block, length, map) >= 0) return true;
    if (length < 8) return false;
    std::vector<uint8_t> head(block, block + length);
    head[kFieldText / 8] &= static_cast<uint8_t>(0xFF00 >> (kFieldText % 8));
    for (int byte = kFieldText / 8 + 1; byte < 8; ++byte) head[static_cast<size_t>(byte)] = 0;
    if (MapRecordFields(head.data(), length, map) < 0) return false;
    *pastTheText = true;
    return true;
}

}  // namespace

int AppointmentCodec::TextLength(const char* text)
{
    if (HasPrivateHeader(text)) {
        return kPrivateHeaderSize +
               static_cast<int>(BoundedLength(text + kPrivateHeaderSize,
                                              kAppointmentTextMax - kPrivateHeaderSize));
    }
    return static_cast<int>(BoundedLength(text, kAppointmentTextMax));
}

std::vector<uint8_t> AppointmentCodec::Encode(const char* tag, int32_t user, int32_t writer,
                                              const AppointmentRecord& record)
{
    if (tag == nullptr || std::strlen(tag) >= kTagWidth) return {};
    const int textLength = TextLength(record.text);
    // The fields in their order at their fixed places: every writer marks the same ones.
    std::vector<uint8_t> block(kFixedEnd + static_cast<size_t>(textLength) + kTrailerBytes, 0);
    std::memcpy(block.data(), kBitmap, sizeof kBitmap);
    uint8_t* at = block.data() + sizeof kBitmap;
    at = PutLe32(at, kRecordKindSchedule);
    std::memcpy(at, tag, std::strlen(tag));
    at += kTagWidth;
    const int32_t values[] = {
        0,
        0,
        user,
        record.key1,
        record.key2,
        record.key3,
        record.op,
        record.dayKey,
        record.stamp,
        record.start,
        record.end,
        record.resultStart,
        record.resultEnd,
        static_cast<int32_t>(record.colour),
        writer,
        textLength,
    };
    for (int32_t value : values) at = PutLe32(at, value);
    std::memcpy(at, record.text, static_cast<size_t>(textLength));
    return block;
}

int AppointmentCodec::DecodeBlock(const uint8_t* block, int32_t length, AppointmentRecord* out)
{
    if (block == nullptr || length <= 0) return kNoBlock;
    if (out == nullptr) return kNoOutput;
    std::memset(out, 0, sizeof *out);
    if (DecodeWritersLayout(block, length, out)) return 1;
    RecordFieldMap map;
    bool pastTheText = false;
    if (!MapFields(block, length, &map, &pastTheText)) return kNoOperation;
    const auto read = [&](int field, int32_t* value) {
        if (map.offset[field] < 0 || map.width[field] != 4) return false;
        *value = ByteOrder::ReadI32(block + map.offset[field]);
        return true;
    };
    struct Check {
        int field;
        int32_t* value;
        int code;
    };
    const Check checks[] = {
        {kFieldOp, &out->op, kNoOperation},
        {kFieldDayKey, &out->dayKey, kNoDayKey},
        {kFieldWriter, &out->writer, kNoWriter},
        {kFieldStamp, &out->stamp, kNoStamp},
    };
    for (const Check& check : checks) {
        if (!read(check.field, check.value)) return check.code;
    }
    // The four times stand together from field 14's place, read as one 16-byte run.
    const int32_t times = map.offset[kFieldStart];
    if (times < 0 || map.width[kFieldStart] != 4 || times + 16 > length) return kNoTimes;
    out->start = ByteOrder::ReadI32(block + times);
    out->end = ByteOrder::ReadI32(block + times + 4);
    out->resultStart = ByteOrder::ReadI32(block + times + 8);
    out->resultEnd = ByteOrder::ReadI32(block + times + 12);
    int32_t colour = 0;
    if (!read(kFieldColour, &colour)) return kNoColour;
    out->colour = static_cast<uint32_t>(colour);
    int32_t textLength = 0;
    if (!read(kFieldTextLength, &textLength)) return kNoTextLength;
    if (textLength < 0 || textLength > kAppointmentTextMax || pastTheText) return kBadTextLength;
    if (map.offset[kFieldText] < 0 || map.width[kFieldText] != textLength) return kNoText;
    std::memcpy(out->text, block + map.offset[kFieldText], static_cast<size_t>(textLength));
    const Check keys[] = {
        {kFieldKey1, &out->key1, kNoKey1},
        {kFieldKey2, &out->key2, kNoKey2},
        {kFieldKey3, &out->key3, kNoKey3},
    };
    for (const Check& check : keys) {
        if (!read(check.field, check.value)) return check.code;
    }
    return 1;
}

int AppointmentCodec::Decode(const uint8_t* block, int32_t length, AppointmentRecord* out) const
{
    if (link_ == nullptr) return kNoBlock;
    return DecodeBlock(block, length, out);
}

intptr_t AppointmentCodec::Add(const char* tag, int32_t user, int32_t writer,
                               AppointmentRecord* record)
{
    if (link_ == nullptr || tag == nullptr || tag[0] == '\0' || record == nullptr) return 0;
    AppointmentRecord added = *record;
    added.op = kOpAdd;
    added.key1 = added.key2 = added.key3 = 0;
    const std::vector<uint8_t> block = Encode(tag, user, writer, added);
    if (block.empty()) return 0;
    return Send(tag, user, block, record);
}

intptr_t AppointmentCodec::Change(int op, const char* tag, int32_t user, int32_t writer,
                                  const AppointmentRecord& record)
{
    if (link_ == nullptr || tag == nullptr || tag[0] == '\0') return 0;
    if (op < kOpAdd || op > kOpDelete) return 0;
    AppointmentRecord changed = record;
    changed.op = op;
    const std::vector<uint8_t> block = Encode(tag, user, writer, changed);
    if (block.empty()) return 0;
    return Send(tag, user, block, nullptr);
}

intptr_t AppointmentCodec::Send(const char* tag, int32_t user, const std::vector<uint8_t>& block,
                                AppointmentRecord* keyOut)
{
    DataRequest request(kRecordKindSchedule, tag, user);
    // The host stores exactly the record and refuses a block that is longer than the record
    // it measures, so the 4 zero bytes behind the text stay here.
    const unsigned length = static_cast<unsigned>(block.size() - kTrailerBytes);
    if (request.AddBlock(block.data(), length) < 0) return 0;
    const intptr_t result = link_->Store(&request);
    if (keyOut != nullptr) {
        const int32_t length = static_cast<int32_t>(request.GetBlockLength(0));
        ReadRecordInt32(request.GetBlock(0), length, kFieldKey1, &keyOut->key1);
        ReadRecordInt32(request.GetBlock(0), length, kFieldKey2, &keyOut->key2);
        ReadRecordInt32(request.GetBlock(0), length, kFieldKey3, &keyOut->key3);
    }
    request.Clear();
    return result;
}
