#pragma once

#include <cstdint>

#include "plugins/messages/mailtransport/ByteBuffer.h"

// One protocol command of a mail session and the reply collected for it.
class SessionCommand {
public:
    enum State { kNew = 0, kQueued = 1, kSent = 2, kReplied = 4 };

    explicit SessionCommand(int code) : code_(code) {}
    SessionCommand(int code, const char* text) : code_(code) { text_.Append(text); }

    int GetCode() const { return code_; }
    int GetState() const { return state_; }
    void SetState(int state) { state_ = state; }
    const ByteBuffer& GetText() const { return text_; }
    ByteBuffer& GetReply() { return reply_; }
    const ByteBuffer& GetReply() const { return reply_; }
    bool AppendText(const ByteBuffer& text) { return text_.Append(text); }
    bool AppendText(const char* text) { return text_.Append(text); }
    // False when the append failed (the reply is then incomplete for good).
    bool AppendReply(const void* data, uint32_t length) { return reply_.Append(data, length); }

    // Bytes of the text already taken by the socket; a send is continued from here.
    uint32_t GetSentBytes() const { return sentBytes_; }
    void AddSentBytes(uint32_t count) { sentBytes_ += count; }
    // Reply bytes already searched for the end marker, so that each read is searched once.
    uint32_t GetScanned() const { return scanned_; }
    void SetScanned(uint32_t scanned) { scanned_ = scanned; }
    // Reply bytes already searched for the end of the line being read (a POP3 status line,
    // an SMTP reply line), so that a line that comes in many pieces is searched once.
    uint32_t GetLineScanned() const { return lineScanned_; }
    void SetLineScanned(uint32_t scanned) { lineScanned_ = scanned; }
    // Position of the "\r\n" that ends the reply's line from lineStart, searched only in bytes
    // not searched before and never beyond limit bytes of the line; kNotFound while the line
    // is incomplete (or longer than limit).
    uint32_t FindLineEnd(uint32_t lineStart, uint32_t limit);
    // Reply bytes FindLineEnd has looked at, in all (what its searches cost).
    uint64_t GetBytesSearched() const { return bytesSearched_; }
    // Retrieve step: 1 when the mail was spooled, 2 when it was spooled before.
    int GetStored() const { return stored_; }
    void SetStored(int stored) { stored_ = stored; }
    // The mail a POP3 command names (its number on the server), and the digest of the mail a
    // deletion removes.
    int32_t GetNumber() const { return number_; }
    void SetNumber(int32_t number) { number_ = number; }
    uint64_t GetDigest() const { return digest_; }
    void SetDigest(uint64_t digest) { digest_ = digest; }

private:
    int code_;
    int state_ = kNew;
    ByteBuffer text_;
    ByteBuffer reply_;
    uint32_t sentBytes_ = 0;
    uint32_t scanned_ = 0;
    uint32_t lineScanned_ = 0;
    uint64_t bytesSearched_ = 0;
    int stored_ = 0;
    int32_t number_ = 0;
    uint64_t digest_ = 0;
};
