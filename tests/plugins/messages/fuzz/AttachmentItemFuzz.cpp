// A stored attachment item of any bytes: split at its first zero byte or refused, never read
// past its end, and a split item built again gives the same bytes.
#include "plugins/messages/model/AttachedFile.h"
#include "plugins/messages/model/AttachmentItems.h"

#include "support/FuzzSeeds.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char seed[] = "\x8c\x8e\x95\xf1.xls\0PK\x03\x04\0\0data";
    WriteTruncations("item", std::vector<uint8_t>(seed, seed + sizeof seed - 1));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string name;
    size_t offset = 0;
    const int split = AttachmentItems::Split(data, size, &name, &offset);
    const bool hasZero = size > 0 && std::memchr(data, 0, size) != nullptr;
    if (split != (hasZero ? 1 : 0)) std::abort();
    if (!split) return 0;
    if (offset > size || name.size() + 1 != offset || name.find('\0') != std::string::npos)
        std::abort();
    const AttachedFile file(name.c_str(), static_cast<int32_t>(size - offset), data + offset);
    if (AttachmentItems::Block(file) != std::vector<uint8_t>(data, data + size)) std::abort();
    return 0;
}
