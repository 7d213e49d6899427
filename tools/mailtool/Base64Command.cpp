/*
 * Encodes or decodes standard input to standard output in fixed-size blocks, so input of any
 * length needs constant memory. What spans two blocks, the output column or an unfinished group,
 * is carried in a variable passed to each codec call. A read shorter than the block ends the loop,
 * as an error or as the end of input.
 */
#include "MailToolCommands.h"

#include <cstdio>
#include <cstring>

#include "plugins/messages/mailtransport/Base64Codec.h"

// Streams stdin through the mail library's base64 in blocks: the encoded text has lines of
// 76 characters joined by CR LF, as attachments go out.
namespace {

// 65535 bytes: a multiple of three, so a full block leaves no partial group that would need
// padding in mid-stream.
const uint32_t kEncodeBlock = 3 * 21845;  // whole groups, so that lines carry on
const uint32_t kDecodeBlock = 1 << 16;

bool Write(const void* data, size_t length)
{
    return length == 0 || std::fwrite(data, 1, length, stdout) == length;
}

int Encode()
{
    static unsigned char in[kEncodeBlock];
    static char out[Base64Codec::EncodedBound(kEncodeBlock)];
    uint32_t column = 0;
    for (;;) {
        size_t got = std::fread(in, 1, sizeof in, stdin);
        if (got < sizeof in && std::ferror(stdin)) return 1;
        if (!Write(out, Base64Codec::EncodeBlock(in, static_cast<uint32_t>(got), out, &column)))
            return 1;
        if (got < sizeof in) return Write("\r\n", 2) ? 0 : 1;
    }
}

int Decode()
{
    static char in[kDecodeBlock];
    static unsigned char out[kDecodeBlock / 4 * 3 + 3];
    Base64Codec::DecodeState state;
    for (;;) {
        size_t got = std::fread(in, 1, sizeof in, stdin);
        if (got < sizeof in && std::ferror(stdin)) return 1;
        if (!Write(out, Base64Codec::DecodeBlock(in, static_cast<uint32_t>(got), out, &state)))
            return 1;
        if (got < sizeof in) break;
    }
    // Writes whatever the state still holds after the last block.
    return Write(out, static_cast<size_t>(Base64Codec::FinishDecode(state, out))) ? 0 : 1;
}

}  // namespace

int RunBase64(int argc, char** argv)
{
    bool decode = argc == 1 && std::strcmp(argv[0], "-d") == 0;
    if (argc > 1 || (argc == 1 && !decode)) {
        std::fprintf(stderr, "base64: the only option is -d\n");
        return 2;
    }
    int result = decode ? Decode() : Encode();
    // Output is buffered, so a failed write may only show up here; it turns success into 1.
    return std::fflush(stdout) == 0 ? result : 1;
}
