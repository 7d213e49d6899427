/*
 * Feeds arbitrary bytes to the uuencode block finder and aborts when a reported block does not lie
 * inside the text after the search position, so every block found moves the walk forward.
 */
#include "plugins/messages/mailtransport/UuCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Walks the text block by block, as the message parser does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MailString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    int pos = 0;
    for (;;) {
        int start = pos;
        int end = text.GetLength();
        MailString name, bytes;
        if (!UuCodec::FindBlock(text, start, end, name, bytes)) {
            break;
        }
        if (start < pos || end <= start || end > text.GetLength()) {
            std::abort();
        }
        pos = end;
    }
    return 0;
}
