// Any bytes handed to the appointment reader and to the clipboard reader: each answers a code
// and reads nothing outside. The same bytes taken as an appointment go through each writer and
// its reader and come back as they went (Encode to Decode, Build to Parse).
#include "plugins/schedule/model/AppointmentCodec.h"
#include "plugins/schedule/model/ClipboardText.h"
#include "foundation/LocalTime.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kTag[] = "Schedule0100";

void Require(bool holds)
{
    if (!holds) __builtin_trap();
}

// The time a clipboard text gives back for time: its local minute.
int32_t MinuteOf(int32_t time)
{
    std::tm fields = {};
    if (!LocalTime::Split(time, &fields)) return -1;
    return LocalTime::Make(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                           fields.tm_min, 0);
}

void ThroughTheCodec(const AppointmentRecord& record)
{
    const std::vector<uint8_t> block = AppointmentCodec::Encode(kTag, 10002, 10003, record);
    AppointmentRecord back;
    Require(AppointmentCodec::DecodeBlock(block.data(), static_cast<int32_t>(block.size()),
                                          &back) == 1);
    AppointmentRecord expected = record;
    expected.writer = 10003;
    const size_t kept = static_cast<size_t>(AppointmentCodec::TextLength(record.text));
    std::memset(expected.text + kept, 0, sizeof expected.text - kept);
    Require(std::memcmp(&expected, &back, offsetof(AppointmentRecord, text) + sizeof back.text) ==
            0);
}

void ThroughTheClipboard(const AppointmentRecord& record)
{
    const std::vector<char> block = ClipboardText::Build(record);
    if (block.empty()) return;  // a time the platform cannot convert
    ClipboardText::Pasted pasted;
    const int parsed = ClipboardText::Parse(block.data(), block.size(), &pasted);
    const int32_t start = MinuteOf(record.start);
    const int32_t end = MinuteOf(record.end);
    if (start < 0 || end < start) {
        Require(parsed == 0);
        return;
    }
    Require(parsed == 1 && pasted.start == start && pasted.end == end);
    const bool isPrivate = HasPrivateHeader(record.text);
    uint32_t colour = (isPrivate ? PrivateColourOf(record.text) : record.colour) & 0xFFFFFF;
    if (colour == kFrozenColour) colour = kCopiedWhiteColour;
    Require(pasted.colour == colour);
    // The visible text comes back whole, or less the half of a character at its end; a
    // public text that starts with 8 TABs comes back private, as a copied private item does.
    const char* sent = isPrivate ? record.text + kPrivateHeaderSize : record.text;
    const bool comesBackPrivate = isPrivate || std::strncmp(sent, "\t\t\t\t\t\t\t\t", 8) == 0;
    const char* got = comesBackPrivate ? pasted.text + kPrivateHeaderSize : pasted.text;
    const std::string visible(sent);
    const std::string back(comesBackPrivate && !isPrivate ? visible.substr(std::min<size_t>(
                                                                visible.size(), kPrivateHeaderSize))
                                                          : visible);
    const size_t gotLength = std::strlen(got);
    Require(back.compare(0, gotLength, got) == 0 && gotLength + 1 >= back.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the given size, so that any read past it is caught.
    std::vector<uint8_t> block(data, data + size);
    AppointmentRecord record;
    const int code = AppointmentCodec::DecodeBlock(block.empty() ? nullptr : block.data(),
                                                   static_cast<int32_t>(block.size()), &record);
    if (code == 1 && (record.text[128] != '\0')) __builtin_trap();
    ClipboardText::Pasted pasted;
    ClipboardText::Parse(reinterpret_cast<const char*>(block.data()), block.size(), &pasted);

    AppointmentRecord made = {};
    std::memcpy(&made, data, std::min(size, sizeof made));
    made.text[kAppointmentTextMax] = '\0';
    ThroughTheCodec(made);
    ThroughTheClipboard(made);
    return 0;
}
