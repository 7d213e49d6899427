/*
 * Builds the bytes sent to the data server when a user is added or changed or a link is set or
 * removed. Numbers go out little-endian and texts with a closing NUL. Nothing in the payload names
 * its fields, so the order of the Put calls is the format itself.
 */
#include "host/data/OrgServerPayload.h"

#include <cstring>

namespace {

using Bytes = std::vector<unsigned char>;

void PutI16(Bytes& out, int16_t value)
{
    uint16_t bits = static_cast<uint16_t>(value);
    out.push_back(static_cast<unsigned char>(bits & 0xFF));
    out.push_back(static_cast<unsigned char>(bits >> 8));
}

void PutI32(Bytes& out, int32_t value)
{
    // Unsigned, so that the shifts work on the bit pattern: -2 goes out as FE FF FF FF.
    uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>((bits >> shift) & 0xFF));
}

// N comes from the array itself, so a field filled to its last byte is not read beyond its end and
// still gets a NUL.
template <size_t N>
void PutText(Bytes& out, const char (&field)[N])
{
    size_t length = ::strnlen(field, N);
    out.insert(out.end(), field, field + length);
    out.push_back(0);
}

// The reserved bytes, level and flag, then {int32 L, L bytes: value, texts 1-5, [order]}.
void PutTail(Bytes& out, const UserInfo& info, bool withOrder)
{
    out.insert(out.end(), 4, 0);
    out.push_back(static_cast<unsigned char>(info.level));
    out.push_back(static_cast<unsigned char>(info.flag));
    // Built apart because its length goes out first. Five empty texts give 4 + 5 = 9 bytes, or 13
    // with the order.
    Bytes block;
    PutI32(block, info.value);
    PutText(block, info.text1);
    PutText(block, info.text2);
    PutText(block, info.text3);
    PutText(block, info.text4);
    PutText(block, info.text5);
    if (withOrder) PutI32(block, static_cast<int32_t>(info.displayOrder));
    PutI32(out, static_cast<int32_t>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
}

// A lone line feed stands for "no password given"; an empty password counts as given.
bool PasswordGiven(const UserInfo& info)
{
    return std::strcmp(info.password, "\n") != 0;
}

}  // namespace

std::vector<unsigned char> OrgServerPayload::AddUser(const UserInfo& info)
{
    Bytes out;
    PutText(out, info.name);
    PutI32(out, info.sectionId);
    if (PasswordGiven(info)) {
        PutText(out, info.password);
    } else {
        out.push_back(0);
    }
    PutTail(out, info, false);
    return out;
}

std::vector<unsigned char> OrgServerPayload::ChangeUser(int32_t oldUserId, const UserInfo& info)
{
    Bytes out;
    PutI32(out, oldUserId);
    PutText(out, info.name);
    PutI32(out, info.sectionId);
    // The leading byte keeps two cases apart: an empty password goes out as 1, 0 and none given as
    // 0, 0.
    if (PasswordGiven(info)) {
        out.push_back(1);
        PutText(out, info.password);
    } else {
        out.push_back(0);
        out.push_back(0);
    }
    PutTail(out, info, true);
    return out;
}

// Two counted lists, added children then removed ones, with one of them empty. Adding child 12
// gives 01 00, 0C 00 00 00, 00 00; removing it gives 00 00, 01 00, 0C 00 00 00.
std::vector<unsigned char> OrgServerPayload::Link(bool add, int32_t child)
{
    Bytes out;
    PutI16(out, add ? 1 : 0);
    if (add) PutI32(out, child);
    PutI16(out, add ? 0 : 1);
    if (!add) PutI32(out, child);
    return out;
}
