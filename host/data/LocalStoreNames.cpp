/*
 * Builds the names and paths of the data folder as plain strings and reads note names back;
 * nothing here touches the disk. The path functions join their parts unchecked, so a tag or block
 * name has to pass CheckName before it reaches them. PairNoteName and ReadPairNoteName must agree
 * on the mark and the dash between the owners.
 */
#include "host/data/LocalStoreNames.h"
#include "foundation/RecordKind.h"
#include "foundation/ShiftJisCut.h"
#include "foundation/ShiftJisPath.h"

#include <climits>
#include <cstring>

namespace LocalStoreNames {

namespace {

bool IsPathCharacter(char c)
{
    return c == '\\' || c == '/' || c == ':';
}

const char kPairNoteMark[] = "..";

bool ReadOwner(const std::string& text, int32_t* owner)
{
    // Ten digits at most keep std::stoll from throwing. "2147483648" passes this test and is
    // refused by the range check below, as is "0".
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != text.npos) {
        return false;
    }
    const long long value = std::stoll(text);
    *owner = static_cast<int32_t>(value);
    return value > 0 && value <= INT32_MAX;
}

}  // namespace

std::string PairNoteName(const char* tag, int32_t first, int32_t second)
{
    return std::string(tag) + kPairNoteMark + std::to_string(first) + "-" + std::to_string(second);
}

int ReadPairNoteName(const std::string& name, std::string* tag, int32_t* first, int32_t* second)
{
    const size_t mark = name.find(kPairNoteMark);
    // Searching from the mark on lets a tag hold a dash itself: "a-b..3-12" gives mark 3 and dash
    // 6, hence "a-b", "3" and "12".
    const size_t dash = name.find('-', mark == name.npos ? 0 : mark);
    if (mark == name.npos || dash == name.npos) {
        return 0;
    }
    *tag = name.substr(0, mark);
    const std::string low = name.substr(mark + 2, dash - mark - 2);
    const std::string high = name.substr(dash + 1);
    // The outputs may already be written when the name is refused, so they count only after a
    // return of 1.
    if (CheckName(tag->c_str()) != 1 || !ReadOwner(low, first) || !ReadOwner(high, second) ||
        *first >= *second) {
        return 0;
    }
    return 1;
}

int CheckName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > kMaxNameLength) {
        return kBadName;
    }
    // Trail bytes of Shift_JIS may be "\": step over each double-byte character whole.
    for (size_t i = 0; name[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (ShiftJisCut::IsLeadByte(c)) {
            // Skipping two bytes here would carry the loop past the terminating NUL.
            if (name[i + 1] == '\0') {
                return kBadName;
            }
            ++i;
            continue;
        }
        if (IsPathCharacter(name[i]) || (name[i] == '.' && name[i + 1] == '.')) {
            return kBadName;
        }
    }
    return 1;
}

const char* LastPart(const char* path, char separator)
{
    const char separators[2] = {separator, '\0'};
    const size_t last = ShiftJisPath::LastSeparator(path, std::strlen(path), separators);
    // The result points into path and lives only as long as it does.
    return last == ShiftJisPath::kNone ? path : path + last + 1;
}

std::string OwnerFolder(const std::string& dataPath, char separator, int32_t owner)
{
    return dataPath + separator + std::to_string(owner);
}

std::string RecordLogPath(const std::string& dataPath, char separator, int32_t kind,
                          const char* tag, int32_t owner)
{
    if (kind == kRecordKindNone) {
        return dataPath + separator + tag;
    }
    return OwnerFolder(dataPath, separator, owner) + separator + tag;
}

std::string BlockFolder(const std::string& dataPath, char separator, int32_t key0, int32_t key1,
                        int32_t key2, int32_t key3)
{
    if (key0 == 0) {
        return std::string();
    }
    std::string folder = OwnerFolder(dataPath, separator, key0);
    if (key2 == 0) {
        return folder;
    }
    // Keys 5, 0, 12 and 3 give the owner folder "5" and below it "0123".
    return folder + separator + std::to_string(key1) + std::to_string(key2) + std::to_string(key3);
}

std::string BlockPath(const std::string& dataPath, char separator, const char* name, int32_t key0,
                      int32_t key1, int32_t key2, int32_t key3)
{
    const std::string folder = BlockFolder(dataPath, separator, key0, key1, key2, key3);
    return (folder.empty() ? dataPath : folder) + separator + name;
}

}  // namespace LocalStoreNames
