#pragma once

#include <cstdint>
#include <string>

#include "foundation/PtrArray.h"
#include "plugins/messages/mailtransport/ByteBuffer.h"

class SpoolIndex;
struct SpoolIndexItem;

// One queued mail part (send box) or fetched mail (receive box): its text, which is also
// its spool file, and for a part the envelope. The envelope is kept apart from the text:
// the text that goes to the server names no Bcc recipient, so they live only here and in
// the index ("Envelope"+i), not in any header.
class SpoolEntry {
public:
    SpoolEntry() = default;
    ~SpoolEntry();
    SpoolEntry(const SpoolEntry&) = delete;
    SpoolEntry& operator=(const SpoolEntry&) = delete;

    const ByteBuffer& GetSender() const { return sender_; }
    void SetSender(const ByteBuffer& sender) { sender_ = sender; }
    const ByteBuffer& GetHeloName() const { return heloName_; }
    void SetHeloName(const ByteBuffer& name) { heloName_ = name; }
    const ByteBuffer& GetText() const { return text_; }
    void SetText(const ByteBuffer& text);
    // Takes the bytes of text (left with the entry's old text) without copying them.
    void TakeText(ByteBuffer* text);
    // Records where SpoolIndex::AddAll put the text.
    void SetSpooled(const std::string& path, int32_t slot)
    {
        path_ = path;
        slot_ = slot;
    }
    const std::string& GetPath() const { return path_; }

    // Takes an owned address; index, or -1 for null or when memory fails (it is then freed).
    int AddRecipient(ByteBuffer* address);
    int GetRecipientCount() const { return recipients_.GetSize(); }
    const ByteBuffer* GetRecipient(int index) const;
    // Drops the recipient at index (the later ones move up one place).
    void RemoveRecipient(int index);
    void ClearRecipients();

    // HELO name := the sender's bytes after its first at sign (the whole sender without one).
    void DeriveHeloName();
    // Sender and recipients (To, Cc, then Bcc) from the headers of the text: for a part
    // spooled without envelope.
    void LoadEnvelope();
    // "sender\nrecipient\n...": safe because no listed address holds CR, LF or NUL.
    std::string EncodeEnvelope() const;
    void DecodeEnvelope(const std::string& envelope);

    // Writes the text to a new spool file listed in index (with the envelope when it has
    // recipients); 1 when it got a path.
    int Spool(SpoolIndex* index);
    // The listed file's text and envelope; 0 (and the file and its slot are dropped) when the
    // file is missing or empty.
    int LoadFromFile(SpoolIndex* index, const SpoolIndexItem& item);
    void Unspool(SpoolIndex* index);
    // Updates the slot after the index was compacted.
    void SetSlot(int32_t slot) { slot_ = slot; }
    // The index slot that lists this entry, -1 when it is not spooled.
    int32_t GetSlot() const { return slot_; }

    // Number, total and set id of a message/partial part; false for a whole mail. Computed
    // once per text.
    bool GetPartInfo(int* number, int* total, ByteBuffer* setId);

    // True when the address can go into a protocol command: no CR, LF or NUL.
    static bool IsCommandSafe(const ByteBuffer& text);

private:
    ByteBuffer sender_;
    ByteBuffer heloName_;
    PtrArray recipients_;
    ByteBuffer text_;
    std::string path_;
    int32_t slot_ = -1;
    // 0 not examined, 1 whole mail, 2 part.
    int partKnown_ = 0;
    int partNumber_ = 0;
    int partTotal_ = 0;
    ByteBuffer partId_;
};
