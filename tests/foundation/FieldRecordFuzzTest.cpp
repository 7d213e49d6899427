/*
 * Exercises the record writer and the record readers with generated and damaged input. Generate
 * picks the fields of a random record, Write builds its bytes through FieldRecordWriter, and
 * ExpectReadsBack compares what the readers return with what went in. Other tests cut such records
 * short or overwrite bytes at random, and check that the readers refuse them or stay inside the
 * block. The random generators start from fixed seeds, so a failing iteration comes back when the
 * same build runs again.
 */
#include "foundation/FieldRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A record copied into a heap block of exactly its length, so that the sanitizer build
// reports any read past the block.
class ExactBlock {
public:
    // An empty record gets one byte of storage that size() does not count, so the readers meet a
    // zero length together with a valid pointer; null is tried separately.
    ExactBlock(const uint8_t* bytes, size_t length)
        : bytes_(new uint8_t[length == 0 ? 1 : length]), length_(length)
    {
        // An empty vector may answer null from data(), and memcpy must not be given a null pointer
        // even for zero bytes.
        if (length > 0) std::memcpy(bytes_.get(), bytes, length);
    }
    const uint8_t* data() const { return bytes_.get(); }
    int32_t size() const { return static_cast<int32_t>(length_); }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t length_;
};

// Every lookup either fails or names bytes inside the block; a record that yields any
// field is one that measures within the block.
void ExpectReadsStayInside(const ExactBlock& block)
{
    const int32_t measured = MeasureFieldRecord(block.data(), block.size());
    EXPECT_LE(measured, block.size());
    // -1 and kRecordFieldCount lie just outside the field numbers, so out-of-range lookups are
    // tried as well.
    for (int field = -1; field <= kRecordFieldCount; ++field) {
        // Starts at -1 so that a lookup that returns a value but leaves the width unset fails the
        // check below.
        int32_t width = -1;
        const uint8_t* value = FindRecordField(block.data(), block.size(), field, &width);
        if (value == nullptr) continue;
        ASSERT_GE(measured, 0) << "field " << field << " read from a corrupt record";
        ASSERT_GE(value, block.data());
        ASSERT_GE(width, 0);
        // The end itself is allowed: a field of width 0 behind the last value points just past the
        // last byte.
        ASSERT_LE(value + width, block.data() + block.size()) << "field " << field;
    }
}

// The expected content, sorted by value type and keyed by field number. Length fields are not
// recorded, since SetBytes writes them together with their variable field.
struct GeneratedRecord {
    int32_t kind = 1;
    std::map<int, int32_t> ints;
    std::map<int, int16_t> shorts;
    std::map<int, std::string> texts;
    std::map<int, std::string> bytes;
    std::vector<int> flags;
};

GeneratedRecord Generate(std::mt19937& random)
{
    GeneratedRecord generated;
    generated.kind = static_cast<int32_t>(random() % 4);
    const bool message = generated.kind == kRecordKindMessage;
    // Starts at 2 because field 0 stands for the second bitmap and field 1 is the kind, which the
    // writer takes in its constructor.
    for (int field = 2; field < kRecordFieldCount; ++field) {
        if (random() % 3 != 0) continue;
        // Fields 57 and 58 are a length and its variable field in message records only; for the
        // other kinds they are generated as texts.
        const bool variable =
            field == 49 || field == 51 || field == 53 || field == 55 || (message && field == 58);
        const bool length =
            field == 48 || field == 50 || field == 52 || field == 54 || (message && field == 57);
        // The order of these branches matters. Flags and the message fields 57 and 58 also satisfy
        // field >= 56, so they must be sorted out before the text branch. Texts get 0 to 32
        // characters, up to the full width of a text field.
        if (field >= 64)
            generated.flags.push_back(field);
        else if (variable)
            generated.bytes[field] = std::string(random() % 40, static_cast<char>(random()));
        else if (length)
            continue;
        else if (field == 2 || field >= 56)
            generated.texts[field] =
                std::string(random() % 33, static_cast<char>('A' + random() % 26));
        else if (field >= 32 && field <= 39)
            generated.shorts[field] = static_cast<int16_t>(random());
        else
            generated.ints[field] = static_cast<int32_t>(random());
    }
    return generated;
}

std::vector<uint8_t> Write(const GeneratedRecord& generated)
{
    // The checks here are EXPECT, since ASSERT returns without a value and cannot be used in a
    // function that returns a vector.
    FieldRecordWriter writer(generated.kind);
    for (const auto& item : generated.ints)
        EXPECT_EQ(1, writer.SetInt32(item.first, item.second)) << item.first;
    for (const auto& item : generated.shorts)
        EXPECT_EQ(1, writer.SetInt16(item.first, item.second)) << item.first;
    for (const auto& item : generated.texts)
        EXPECT_EQ(1, writer.SetText(item.first, item.second.c_str())) << item.first;
    for (const auto& item : generated.bytes)
        EXPECT_EQ(1, writer.SetBytes(item.first, item.second.data(),
                                     static_cast<int32_t>(item.second.size())));
    for (int field : generated.flags) EXPECT_EQ(1, writer.SetFlag(field));
    return writer.Build();
}

void ExpectReadsBack(const GeneratedRecord& generated, const std::vector<uint8_t>& bytes)
{
    const ExactBlock block(bytes.data(), bytes.size());
    // The measured length must equal the whole block, so bytes left over behind the last field
    // count as a failure too.
    ASSERT_EQ(block.size(), MeasureFieldRecord(block.data(), block.size()));
    int32_t kind = -1;
    EXPECT_EQ(1, ReadRecordInt32(block.data(), block.size(), 1, &kind));
    EXPECT_EQ(generated.kind, kind);
    for (const auto& item : generated.ints) {
        int32_t value = 0;
        EXPECT_EQ(1, ReadRecordInt32(block.data(), block.size(), item.first, &value));
        EXPECT_EQ(item.second, value);
    }
    for (const auto& item : generated.shorts) {
        int16_t value = 0;
        EXPECT_EQ(1, ReadRecordInt16(block.data(), block.size(), item.first, &value));
        EXPECT_EQ(item.second, value);
    }
    for (const auto& item : generated.texts) {
        // 32 characters of a full text field plus the terminating zero.
        char text[33];
        EXPECT_EQ(1, ReadRecordText(block.data(), block.size(), item.first, text, sizeof text));
        EXPECT_EQ(item.second, text);
    }
    for (const auto& item : generated.bytes) {
        int32_t width = -1;
        const uint8_t* value = FindRecordField(block.data(), block.size(), item.first, &width);
        // A variable field written with no bytes must still be found, as a non-null pointer with
        // width 0.
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(item.second,
                  std::string(reinterpret_cast<const char*>(value), static_cast<size_t>(width)));
    }
    for (int field : generated.flags)
        EXPECT_NE(nullptr, FindRecordField(block.data(), block.size(), field));
}

TEST(FieldRecordFuzz, GeneratedRecordsRoundTrip)
{
    std::mt19937 random(20261212);
    for (int i = 0; i < 2000; ++i) {
        const GeneratedRecord generated = Generate(random);
        ExpectReadsBack(generated, Write(generated));
        // An ASSERT that fails in the helper leaves only the helper, so the loop has to stop
        // itself.
        if (HasFatalFailure()) return;
    }
}

TEST(FieldRecordFuzz, EveryTruncationIsRefused)
{
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        const std::vector<uint8_t> record = Write(Generate(random));
        // Stops one byte short of the whole record: one of 12 bytes is tried at lengths 0 to 11.
        for (size_t length = 0; length < record.size(); ++length) {
            const ExactBlock block(record.data(), length);
            EXPECT_EQ(-1, MeasureFieldRecord(block.data(), block.size()));
            for (int field = 0; field < kRecordFieldCount; ++field)
                ASSERT_EQ(nullptr, FindRecordField(block.data(), block.size(), field))
                    << field << " at " << length;
        }
    }
}

TEST(FieldRecordFuzz, MutatedAndRandomBytesNeverReadPastTheBlock)
{
    std::mt19937 random(31000);
    for (int i = 0; i < 3000; ++i) {
        std::vector<uint8_t> record = Write(Generate(random));
        const int mutations = 1 + static_cast<int>(random() % 4);
        // The remainder needs a record that is not empty; a written one holds at least its bitmap
        // and its kind.
        for (int m = 0; m < mutations; ++m)
            record[random() % record.size()] = static_cast<uint8_t>(random());
        // The new length is 0 to size + 7, so the record is cut or gains up to 7 copies of one
        // random byte that no field accounts for.
        record.resize(random() % (record.size() + 8), static_cast<uint8_t>(random()));
        ExpectReadsStayInside(ExactBlock(record.data(), record.size()));

        std::vector<uint8_t> noise(random() % 160);
        for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
        ExpectReadsStayInside(ExactBlock(noise.data(), noise.size()));
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(-1, MeasureFieldRecord(nullptr, 100));
    EXPECT_EQ(nullptr, FindRecordField(nullptr, 100, 1));
}

}  // namespace
