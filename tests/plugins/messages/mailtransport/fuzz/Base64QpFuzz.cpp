/*
 * Feeds arbitrary bytes to the Base64 and quoted-printable range decoders, ignoring their results,
 * then aborts unless a Base64 round trip returns the same bytes.
 */
#include "plugins/messages/mailtransport/Base64Codec.h"
#include "plugins/messages/mailtransport/TransferDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteBuffer text(data, static_cast<uint32_t>(size));
    ByteBuffer out;
    TransferDecoder::DecodeBase64(text, 0, text.GetLength(), out);
    TransferDecoder::DecodeQuotedPrintable(text, 0, text.GetLength(), out);

    // Any bytes survive encoding and decoding.
    Base64Codec encoder, decoder;
    const char* encoded = nullptr;
    int length = encoder.Encode(1, static_cast<int>(size), data, &encoded);
    const unsigned char* decoded = nullptr;
    int count = decoder.Decode(1, length, encoded, &decoded);
    // A failed decode has a negative count and aborts too. memcmp needs valid pointers even for
    // length 0, so empty input skips it.
    if (count != static_cast<int>(size) || (size != 0 && std::memcmp(decoded, data, size) != 0)) {
        std::abort();
    }
    return 0;
}
