#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/messages/mailtransport/ByteBuffer.h"
#include "plugins/messages/mailtransport/SpoolStore.h"

// One file listed in a spool index.
struct SpoolIndexItem {
    std::string path;
    uint32_t date = 0;
    // Its number in the index (the digits of "Date%08d" and "Path%08d").
    int32_t slot = -1;
    // Sender and recipients of a queued part ("Envelope%08d"); empty when none was listed.
    std::string envelope;
};

// The registry index of one user's spool in one direction, under
// "Sarnic\<user, 8 digits>\SEND" or "...\RECV": "Count", and per slot i below it "Date"+i
// (seconds since 1970), "Path"+i (the file) and, for queued parts, "Envelope"+i. A slot whose
// path is empty lists nothing: removing a file empties its slot instead of rewriting every
// later one, and appending writes one slot and "Count", so a queue of n parts costs n
// writes, not n squared. Open compacts the holes.
class SpoolIndex {
public:
    // Parts of split mails older than this are dropped when the receive box closes.
    static constexpr uint32_t kStaleSeconds = 604800;

    SpoolIndex(SpoolStore* store, int userIndex, int isSend);

    const std::string& GetSubKey() const { return subKey_; }

    // The listed files in slot order. listedSlots (when given) receives "Count".
    void Load(std::vector<SpoolIndexItem>* items, uint32_t* listedSlots = nullptr);
    // Moves the listed items (as Load gives them, in slot order) down into slots 0.. and
    // updates their slot numbers. A write that fails ends the moving with every item still
    // listed (those moved already in both slots, which Load reads as one).
    void Save(std::vector<SpoolIndexItem>* items);
    // Writes text to a new spool file and lists it in a new last slot. 1 with path and slot
    // set; 0 (nothing listed, no file left) when the file or its slot could not be written.
    int Add(const ByteBuffer& text, const std::string& envelope, std::string* path, int32_t* slot);
    // Spools several texts (the parts of one mail) with one writing of the index: the files
    // are named first and listed as "Pending", then written, then listed in new last slots
    // ("Count" last). All or nothing: 1 with listed holding each text's path and slot (and
    // the envelope given for it); 0 with nothing listed and no file left.
    int AddAll(const std::vector<const ByteBuffer*>& texts,
               const std::vector<std::string>& envelopes, std::vector<SpoolIndexItem>* listed);
    // Deletes the files that an AddAll cut short (the program ended in it) named but did not
    // list; items are the listed files as Load gives them.
    void DropUnlisted(const std::vector<SpoolIndexItem>& items);
    // Unlists path (its slot when slotHint names it, else the first slot listing it) and
    // deletes the file, also when it was not listed.
    void Remove(const std::string& path, int32_t slotHint);
    // Remove for each item's path and slot, with the key opened and "Count" read once and
    // written at most once (the parts of a joined mail).
    void RemoveAll(const std::vector<SpoolIndexItem>& items);
    // Drops parts of split mails spooled more than kStaleSeconds ago, files and slots.
    void PurgeStalePartials();
    int ReadFile(const std::string& path, ByteBuffer* text) { return store_->ReadFile(path, text); }

    // Lists of numbers the receive box keeps beside its files: "Fetched", the digests of
    // mails fetched in sessions whose deletions the server has not confirmed, and
    // "Oversize", the sizes of mails too large to fetch that the user was told of, and
    // "OversizeAt", where such mails stand on a server that gives no size before RETR.
    enum WordList { kFetchedList, kOversizeList, kOversizeAtList };
    void LoadWords(WordList list, std::vector<uint64_t>* words);
    void SaveWords(WordList list, const std::vector<uint64_t>& words);
    // Rewrites the envelope of a listed slot (a recipient was dropped); 1 when written.
    int WriteEnvelope(int32_t slot, const std::string& envelope);

private:
    static std::string ValueName(const char* base, uint32_t slot);
    int ReadPath(uint32_t slot, std::string* path);
    // The slot below count that lists path: slotHint when it does, else the first that does;
    // -1 when none does.
    int64_t ListingSlot(const std::string& path, int32_t slotHint, uint32_t count);
    int WriteSlot(uint32_t slot, const SpoolIndexItem& item);
    // Removes the files of an AddAll that failed and its "Pending" list; 0.
    int Abandon(const std::vector<std::string>& paths);
    bool IsPartialPart(const std::string& path);

    SpoolStore* store_;
    std::string subKey_;
};
