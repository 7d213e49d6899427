#include "plugins/messages/mailtransport/MailMessage.h"

#include <cstddef>
#include <cstdint>

// Parser and decoding driver over any bytes: every read must stay inside the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MailMessage message;
    message.SetText(ByteBuffer(data, static_cast<uint32_t>(size)));
    message.HasSender();
    message.Decode();
    message.MatchRecipient("user", "pop.example.jp", "user@example.jp");
    return 0;
}
