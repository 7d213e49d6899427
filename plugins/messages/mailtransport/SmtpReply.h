#pragma once

#include "plugins/messages/mailtransport/SessionCommand.h"

// Reads an SMTP reply as it arrives. A reply may have several lines ("250-..." ones before
// a last "250 ..."); it is complete with its last line and judged by that line's code, so
// a greeting of several lines is not taken for the answer to the next command. Lines
// already read are not read again.
class SmtpReply {
public:
    // A reply that has not ended within this many bytes is judged as a failure.
    static constexpr uint32_t kMaxReplyBytes = 65536;

    // True when the reply of command is complete; the code is then available.
    bool Scan(SessionCommand* command);
    bool CodeIs(const char* expected) const;
    // A 5xx reply: the server will never take this.
    bool IsPermanentFailure() const { return code_[0] == '5'; }
    const char* GetCode() const { return code_; }

private:
    char code_[4] = {0, 0, 0, 0};
};
