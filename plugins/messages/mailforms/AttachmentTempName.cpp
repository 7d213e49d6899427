#include "plugins/messages/mailforms/AttachmentTempName.h"

#include "foundation/ShiftJisCut.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace AttachmentTempName {

const char kOwnFolder[] = "Quelm";

namespace {

const size_t kMaxExtension = 16;
// Bytes the copy's name must at least have room for.
const size_t kLeastNameRoom = 12;

bool IsTrailByte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// The bytes of the character at text[at]: 2 for a lead byte with a valid trail byte. A lead
// byte before anything else counts as one byte, which the name does not keep, so that no byte
// after it can be read as a separator by one reader and as a trail byte by another.
size_t CharacterWidth(const char* text, size_t length, size_t at)
{
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    return ShiftJisCut::IsLeadByte(byte) && at + 1 < length &&
                   IsTrailByte(static_cast<unsigned char>(text[at + 1]))
               ? 2
               : 1;
}

bool IsFolderSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsKeptByte(unsigned char byte)
{
    if (byte < 0x20 || byte == 0x7F || std::strchr("<>:\"/\\|?*", byte) != nullptr) return false;
    // Single bytes from 0x80 other than half-width katakana are no characters of the code page.
    return byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF);
}

void DropTrailingDotsAndBlanks(std::string* name)
{
    while (!name->empty() && (name->back() == '.' || name->back() == ' ')) name->pop_back();
}

bool IsDeviceName(const std::string& name)
{
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices) {
        if (stem == device) return true;
    }
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

// The name cut to room bytes of whole characters, its extension kept when it is short.
std::string Cut(const std::string& name, size_t room)
{
    if (name.size() <= room) return name;
    const size_t dot = name.rfind('.');
    std::string extension;
    if (dot != std::string::npos && dot > 0 && name.size() - dot <= kMaxExtension &&
        name.size() - dot < room)
        extension = name.substr(dot);
    const size_t stemRoom = room - extension.size();
    return name.substr(0, ShiftJisCut::WholeLength(name.data(), name.size(), stemRoom)) + extension;
}

bool EndsWithSeparator(const std::string& path)
{
    bool separator = false;
    for (size_t at = 0; at < path.size(); at += CharacterWidth(path.data(), path.size(), at))
        separator =
            IsFolderSeparator(path[at]) && CharacterWidth(path.data(), path.size(), at) == 1;
    return separator;
}

}  // namespace

std::string SafeFileName(const char* name, size_t length, size_t room)
{
    if (name == nullptr) length = 0;
    if (room == 0) room = 1;
    size_t start = 0;
    for (size_t at = 0; at < length; at += CharacterWidth(name, length, at)) {
        if (CharacterWidth(name, length, at) == 1 && IsFolderSeparator(name[at])) start = at + 1;
    }
    std::string safe;
    for (size_t at = start; at < length;) {
        const size_t width = CharacterWidth(name, length, at);
        const unsigned char byte = static_cast<unsigned char>(name[at]);
        if (width == 2) {
            safe.append(name + at, 2);
        } else {
            safe += IsKeptByte(byte) ? static_cast<char>(byte) : '_';
        }
        at += width;
    }
    DropTrailingDotsAndBlanks(&safe);
    if (IsDeviceName(safe)) safe.insert(0, "_");
    safe = Cut(safe, room);
    DropTrailingDotsAndBlanks(&safe);
    // A cut can leave a device name ("CONSOLE" in three bytes); one marked stays no device.
    if (IsDeviceName(safe)) safe = Cut("_" + safe, room);
    if (safe.empty()) return "_";
    return safe;
}

std::string OwnFolder(const std::string& temporaryFolder)
{
    return temporaryFolder + (EndsWithSeparator(temporaryFolder) ? "" : "\\") + kOwnFolder;
}

std::string ItemFolder(const std::string& temporaryFolder, uint32_t itemNumber)
{
    char number[9];
    std::snprintf(number, sizeof number, "%08X", static_cast<unsigned>(itemNumber));
    return OwnFolder(temporaryFolder) + "\\" + number;
}

std::string CopyPath(const std::string& temporaryFolder, uint32_t itemNumber, const char* name,
                     size_t length)
{
    const std::string folder = ItemFolder(temporaryFolder, itemNumber) + "\\";
    if (folder.size() + kLeastNameRoom > kMaxPath) return std::string();
    const size_t room = kMaxPath - folder.size();
    return folder + SafeFileName(name, length, room < 255 ? room : 255);
}

}  // namespace AttachmentTempName
