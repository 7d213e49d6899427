#include "plugins/messages/mailtransport/TransferDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteBuffer text(data, static_cast<uint32_t>(size));
    ByteBuffer out;
    TransferDecoder::DecodeEncodedWords(text, 0, text.GetLength(), out);
    // A range inside the text, chosen by the first byte.
    uint32_t start = size > 0 ? data[0] % (text.GetLength() + 1) : 0;
    TransferDecoder::DecodeEncodedWords(text, start, text.GetLength(), out);
    return 0;
}
