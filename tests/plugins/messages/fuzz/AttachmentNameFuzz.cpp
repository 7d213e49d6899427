// The temporary copy's path made from any attachment name: always inside the item's own
// folder, one component of allowed characters, within the path limit, never a device.
#include "plugins/messages/mailforms/AttachmentTempName.h"
#include "foundation/ShiftJisCut.h"

#include "support/FuzzSeeds.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The seed mixes parent steps, a drive, colons, a double-byte character whose second byte is a
    // backslash, a lead byte just before a slash, and a device name with an extension and a
    // trailing dot and space.
    const char seed[] = "..\\..\\C:\\a:b/\x95\x5C\x82/CON.txt. ";
    WriteTruncations("name", std::vector<uint8_t>(seed, seed + sizeof seed - 1));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace AttachmentTempName;
    // With the backslash added, a sibling folder whose name merely begins the same fails the
    // prefix check.
    const std::string folder = ItemFolder("C:\\TEMP\\", 7) + "\\";
    const std::string path = CopyPath("C:\\TEMP\\", 7, reinterpret_cast<const char*>(data), size);
    if (path.size() > kMaxPath || path.compare(0, folder.size(), folder) != 0) std::abort();
    const std::string name = path.substr(folder.size());
    if (name.empty() || name.back() == '.' || name.back() == ' ') std::abort();
    for (size_t at = 0; at < name.size(); ++at) {
        const unsigned char byte = static_cast<unsigned char>(name[at]);
        // The second byte is skipped unjudged, since in Shift-JIS it may be 0x5C without being a
        // separator; it only has to be there.
        if (ShiftJisCut::IsLeadByte(byte)) {
            if (at + 1 >= name.size()) std::abort();
            ++at;
            continue;
        }
        if (byte < 0x20 || byte == 0x7F || std::strchr("<>:\"/\\|?*", byte) != nullptr)
            std::abort();
    }
    // A device name counts with an extension too: "con .txt" is cut to "con ", then "con", and
    // compared as "CON".
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") std::abort();
    return 0;
}
