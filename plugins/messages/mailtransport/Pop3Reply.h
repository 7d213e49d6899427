#pragma once

#include <cstdint>

#include "plugins/messages/mailtransport/SessionCommand.h"

// Reads POP3 replies as they arrive: a status line, and for RETR the mail up to its final
// "\r\n.\r\n". The end marker is searched only in bytes not searched before, so a mail
// that comes in many reads is scanned once.
namespace Pop3Reply {

// Position of the status line's "\r\n", or ByteBuffer::kNotFound while it is incomplete.
uint32_t StatusLineEnd(const ByteBuffer& reply);
// True for "+OK" at the reply's start (exact, case-sensitive).
bool IsOk(const ByteBuffer& reply);
// Position of the final "\r\n.\r\n" of a RETR reply whose status line ends at statusEnd, or
// kNotFound; remembers in the command how far it searched.
uint32_t FindMailEnd(SessionCommand* command, uint32_t statusEnd);
// The message count of a STAT reply "+OK count size": 1 with count set, 0 when the reply
// carries no count that fits in 31 bits.
int ParseStatCount(const ByteBuffer& reply, int32_t* count);

}  // namespace Pop3Reply
