#pragma once
#include "plugins/messages/mailtransport/MailString.h"

// uuencode blocks: "begin <mode> <name>", data lines of at most 45 bytes, "`", "end".
class UuCodec {
public:
    // out receives the whole block, every line ended by CR LF.
    static void Encode(const char* name, const MailString& data, MailString& out);

    // Looks for the first block inside [start, end) of text, lines being cut at CR LF. A
    // block opens with "begin", a blank, a three-digit octal mode, a blank and a name, and
    // closes with a line that is "end" alone.
    // On success start and end enclose the block (end after its "end" line) and name and
    // data hold its file name and decoded bytes. False when no block is complete there.
    static bool FindBlock(const MailString& text, int& start, int& end, MailString& name,
                          MailString& data);
    static bool FindBlock(const char* text, int length, int& start, int& end, MailString& name,
                          MailString& data);
};
