#pragma once

#include <cstdint>
#include <map>

#include "plugins/messages/mailtransport/SessionCommand.h"

// Reads POP3 replies as they arrive: a status line, and for RETR the mail up to its final
// "\r\n.\r\n". The end marker is searched only in bytes not searched before, so a mail
// that comes in many reads is scanned once.
namespace Pop3Reply {

// A status line longer than this is a refusal, whatever it begins with.
constexpr uint32_t kMaxStatusBytes = 65536;

enum StatusLine { kIncomplete, kComplete, kOverlong };
// Whether the status line has come whole within its cap; its "\r\n" into end when it has.
StatusLine ReadStatusLine(const ByteBuffer& reply, uint32_t* end);
// The same for a reply that comes in pieces: each byte of the line is searched once.
StatusLine ReadStatusLine(SessionCommand* command, uint32_t* end);
// Position of the status line's "\r\n", or ByteBuffer::kNotFound while it is incomplete.
uint32_t StatusLineEnd(const ByteBuffer& reply);
// True for "+OK" at the reply's start (exact, case-sensitive).
bool IsOk(const ByteBuffer& reply);
// Position of the final "\r\n.\r\n" of a RETR reply whose status line ends at statusEnd, or
// kNotFound; remembers in the command how far it searched.
uint32_t FindMailEnd(SessionCommand* command, uint32_t statusEnd);
// The message count of a STAT reply "+OK count size": 1 with count set, 0 when the reply
// carries no count that fits in 31 bits. The size (0 when missing or unreadable) goes to
// size when given.
int ParseStatCount(const ByteBuffer& reply, int32_t* count, uint64_t* size = nullptr);
// The size of a "LIST n" reply "+OK n size": 1 with size set, 0 when there is none.
int ParseListSize(const ByteBuffer& reply, uint64_t* size);
// Multi-line replies whose status line ends at statusEnd and whose final "\r\n.\r\n" stands
// at end (FindMailEnd). True when a CAPA reply lists "PIPELINING" (case-insensitive), as a line of
// its own.
bool ListsPipelining(const ByteBuffer& reply, uint32_t statusEnd, uint32_t end);
// The sizes of a "LIST" reply, by number: lines "n size" with n from 1 to count; other lines
// are passed over.
void ParseListing(const ByteBuffer& reply, uint32_t statusEnd, uint32_t end, int32_t count,
                  std::map<int32_t, uint64_t>* sizes);

}  // namespace Pop3Reply
