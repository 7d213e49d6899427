/*
 * Hands out session slots from a shared file of fixed-size records, and notes each session's slot
 * number in a second file so that a slot never released can be freed at the session's next Take.
 * An operation opens, locks and reads the slot file through OpenAndRead, works on records_ in
 * memory and writes its changes back before OpenFile lets go of the lock. slot_ holds the own
 * number from Take until Release; the own record is found by that number, not by its position.
 * SetPaths has to come first, as an empty slot path gives kNotOpened.
 */
#include "host/shell/LogonSlotFile.h"

#include "foundation/ByteOrder.h"

#include <limits>
#include <utility>

namespace {

// Lets go of the lock and closes the handle on every path out of an operation.
class OpenFile {
public:
    explicit OpenFile(LocalStoreFiles& files) : files_(files) {}
    // Does nothing until SetOpen was called: when OpenAndRead fails it has already unlocked and
    // closed the handle, and a second close must not follow.
    ~OpenFile()
    {
        if (!open_) return;
        files_.Unlock(handle_);
        files_.Close(handle_);
    }
    intptr_t* Target() { return &handle_; }
    void SetOpen() { open_ = true; }
    intptr_t Get() const { return handle_; }

private:
    LocalStoreFiles& files_;
    intptr_t handle_ = 0;
    bool open_ = false;
};

}  // namespace

LogonSlotFile::LogonSlotFile(LocalStoreFiles& files, Clock clock, Sleeper sleeper)
    : files_(files), clock_(std::move(clock)), sleeper_(std::move(sleeper))
{
}

void LogonSlotFile::SetPaths(const std::string& slotPath, const std::string& abendPath)
{
    slotPath_ = slotPath;
    abendPath_ = abendPath;
}

// Five 32-bit fields at offsets 0, 4, 8, 12 and 16. DecodeRecord must keep the same order, since
// other sessions read what is written here.
void LogonSlotFile::EncodeRecord(const Record& record, unsigned char* out)
{
    ByteOrder::Write32(out, record.number);
    ByteOrder::Write32(out + 4, record.state);
    ByteOrder::Write32(out + 8, record.date);
    ByteOrder::Write32(out + 12, record.time);
    ByteOrder::Write32(out + 16, record.userId);
}

LogonSlotFile::Record LogonSlotFile::DecodeRecord(const unsigned char* in)
{
    return Record{ByteOrder::ReadI32(in), ByteOrder::ReadI32(in + 4), ByteOrder::ReadI32(in + 8),
                  ByteOrder::ReadI32(in + 12), ByteOrder::ReadI32(in + 16)};
}

int LogonSlotFile::OpenWithRetry(const std::string& path, LocalStoreFiles::OpenMode mode,
                                 intptr_t* handle)
{
    int result = 0;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (attempt > 0) sleeper_(kRetryMilliseconds);
        result = files_.Open(path, mode, handle);
        // A missing file does not appear within seconds; busy and failed opens may clear.
        if (result == 1 || result == 0) return result;
    }
    return result;
}

// Only kBusy is tried again; any other result ends the loop at once. The starting value kBusy lets
// the first attempt run.
int LogonSlotFile::LockWithRetry(intptr_t handle, bool exclusive)
{
    int result = LocalStoreFiles::kBusy;
    for (int attempt = 0; attempt < kLockAttempts && result == LocalStoreFiles::kBusy; ++attempt) {
        if (attempt > 0) sleeper_(kLockRetryMilliseconds);
        result = files_.Lock(handle, exclusive);
    }
    return result;
}

// On 1 the file stays open and locked, and the caller must hand it to OpenFile with SetOpen. On
// any other result it is closed again and records_ keeps its former content. Only kReadShared
// takes a shared lock; the other modes lock exclusively.
int LogonSlotFile::OpenAndRead(LocalStoreFiles::OpenMode mode, intptr_t* handle)
{
    if (slotPath_.empty()) return kNotOpened;
    if (OpenWithRetry(slotPath_, mode, handle) != 1) return kNotOpened;
    if (LockWithRetry(*handle, mode != LocalStoreFiles::kReadShared) != 1) {
        files_.Close(*handle);
        return kNotOpened;
    }
    // Read after the lock is gained, as the wait may take several attempts; the dates compared and
    // stored are those of the moment the file is held.
    clock_(&today_, &now_);
    int64_t size = 0;
    int result = 1;
    if (files_.GetSize(*handle, &size) != 1 || size > kMaxFileSize) {
        result = kReadFailed;
    } else if (size < kRecordSize) {
        result = kEmpty;
    } else {
        // Bytes past the last whole record are no record; they are left as they are.
        const size_t count = static_cast<size_t>(size / kRecordSize);
        // At least one record is certain here, which ChooseSlot and FreshNumber build on. A size
        // of two and a half records gives a count of 2.
        std::vector<unsigned char> bytes(count * kRecordSize);
        if (files_.ReadAt(*handle, 0, bytes.data(), static_cast<int32_t>(bytes.size())) != 1) {
            result = kReadFailed;
        } else {
            records_.resize(count);
            for (size_t i = 0; i < count; ++i) records_[i] = DecodeRecord(&bytes[i * kRecordSize]);
        }
    }
    if (result != 1) {
        files_.Unlock(*handle);
        files_.Close(*handle);
    }
    return result;
}

int LogonSlotFile::WriteRecord(intptr_t handle, int index)
{
    unsigned char bytes[kRecordSize];
    EncodeRecord(records_[index], bytes);
    return files_.WriteAt(handle, static_cast<int64_t>(index) * kRecordSize, bytes, kRecordSize) ==
                   1
               ? 1
               : 0;
}

// For Switch and ForceLogoff, which may change several records at once; a single write from offset
// 0 covers them all.
int LogonSlotFile::WriteAll(intptr_t handle)
{
    std::vector<unsigned char> bytes(records_.size() * kRecordSize);
    for (size_t i = 0; i < records_.size(); ++i) EncodeRecord(records_[i], &bytes[i * kRecordSize]);
    return files_.WriteAt(handle, 0, bytes.data(), static_cast<int32_t>(bytes.size())) == 1 ? 1 : 0;
}

// Gives the index within the records just read, or -1 when no slot is held or no record carries
// its number any more, as after another session took the slot over and renumbered it.
int LogonSlotFile::FindOwn() const
{
    if (slot_ <= 0) return -1;
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].number == slot_) return static_cast<int>(i);
    }
    return -1;
}

// A missing or unreadable file holds no entry.
std::vector<PcEntries::Entry> LogonSlotFile::ReadAbendEntries()
{
    intptr_t handle = 0;
    if (abendPath_.empty()) return {};
    if (OpenWithRetry(abendPath_, LocalStoreFiles::kReadShared, &handle) != 1) return {};
    int64_t size = 0;
    std::string bytes;
    if (files_.GetSize(handle, &size) == 1 && size > 0 &&
        size <= static_cast<int64_t>(PcEntries::kMostBytes)) {
        bytes.resize(static_cast<size_t>(size));
        if (files_.ReadAt(handle, 0, &bytes[0], static_cast<int32_t>(size)) != 1) bytes.clear();
    }
    // No Unlock goes with this Close, because this file is opened without a lock of its own.
    files_.Close(handle);
    return PcEntries::Decode(bytes);
}

int32_t LogonSlotFile::ReadAbendNumber()
{
    int32_t number = 0;
    return PcEntries::FindOwn(ReadAbendEntries(), session_, &number) ? number : 0;
}

// The other sessions' entries stay; this session's gives its slot, or goes when slot is 0 (and
// the file with it when no entry is left).
int LogonSlotFile::WriteAbendNumber(int32_t slot)
{
    // Without a path there is nothing to keep, and that counts as success, so Take works without
    // this file.
    if (abendPath_.empty()) return 1;
    const std::vector<PcEntries::Entry> entries =
        slot != 0 ? PcEntries::WithOwn(ReadAbendEntries(), session_, slot)
                  : PcEntries::WithoutOwn(ReadAbendEntries(), session_);
    if (entries.empty()) return files_.RemoveFile(abendPath_) >= 0 ? 1 : 0;
    intptr_t handle = 0;
    if (OpenWithRetry(abendPath_, LocalStoreFiles::kCreateNew, &handle) != 1) return 0;
    const std::string bytes = PcEntries::Encode(entries);
    const int written = files_.WriteAt(handle, 0, bytes.data(), static_cast<int32_t>(bytes.size()));
    const int closed = files_.Close(handle);
    return written == 1 && closed == 1 ? 1 : 0;
}

// The first free slot dated before today, else the free slot with the smallest number,
// else the first slot of any state dated before today (its holder is from another day);
// -1 when every slot is held today.
int LogonSlotFile::ChooseSlot() const
{
    int best = -1;
    for (size_t i = 0; i < records_.size(); ++i) {
        const Record& record = records_[i];
        if (record.state != kFree) continue;
        // An older free slot wins at once, whatever its number. With today_ at 50, a free slot
        // numbered 9 and dated 49 is chosen before a free one numbered 2 and dated 50.
        if (record.date < today_) return static_cast<int>(i);
        if (best < 0 || record.number < records_[best].number) best = static_cast<int>(i);
    }
    if (best >= 0) return best;
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].date < today_) return static_cast<int>(i);
    }
    return -1;
}

// preferred, or preferred raised by the slot count until no other slot carries it, so that
// a session whose slot was taken over never finds its own number on someone else's slot.
int32_t LogonSlotFile::FreshNumber(int index, int32_t preferred) const
{
    const int64_t count = static_cast<int64_t>(records_.size());
    // With four records and 6 preferred, a 6 on another record leads to 10, then 14. The other
    // records carry at most three numbers, so the search ends. The 64-bit sum can pass the int32
    // limit without overflow and then restarts at index + 1.
    int64_t number = preferred > 0 ? preferred : index + 1;
    for (;;) {
        if (number > std::numeric_limits<int32_t>::max()) number = index + 1;
        bool taken = false;
        for (size_t i = 0; i < records_.size() && !taken; ++i) {
            taken = static_cast<int>(i) != index && records_[i].number == number;
        }
        if (!taken) return static_cast<int32_t>(number);
        number += count;
    }
}

int LogonSlotFile::Take()
{
    OpenFile file(files_);
    const int read = OpenAndRead(LocalStoreFiles::kExclusive, file.Target());
    if (read != 1) return read;
    file.SetOpen();

    // An entry still standing for this session means its earlier slot was not released. That slot
    // is freed before choosing, so it can be used again. The match is by number: a slot since
    // taken over under a new number is left alone.
    const int32_t crashed = ReadAbendNumber();
    for (size_t i = 0; crashed != 0 && i < records_.size(); ++i) {
        if (records_[i].number != crashed || records_[i].state == kFree) continue;
        records_[i].state = kFree;
        if (!WriteRecord(file.Get(), static_cast<int>(i))) return kWriteFailed;
    }

    const int index = ChooseSlot();
    if (index < 0) return kAllSlotsHeld;
    Record& chosen = records_[index];
    const int32_t count = static_cast<int32_t>(records_.size());
    int32_t preferred = 0;
    if (chosen.state != kFree) {
        // Taken over from a holder of another day, who may still run: a new number of its own.
        preferred = chosen.number > 0 ? chosen.number + count : 0;
    } else if (chosen.date < today_) {
        // The first use on a new day brings the number back to the position: index 2 with an old
        // number 43 prefers 3, and FreshNumber raises it if another record still has 3.
        preferred = index + 1;
    } else {
        // Freed earlier today, perhaps by ForceLogoff while its holder still runs. With ten
        // records, number 3 becomes 13, so that holder no longer finds its number.
        preferred = chosen.number > 0 ? chosen.number + count : 0;
    }
    if (preferred < 0) preferred = 0;  // the sum ran past the int32 range
    chosen.number = FreshNumber(index, preferred);
    chosen.state = kInUse;
    chosen.date = today_;
    chosen.time = now_;
    // No user is known until Refresh stores one; until then a ForceLogoff for a particular user
    // passes this slot by.
    chosen.userId = 0;
    if (!WriteRecord(file.Get(), index)) return kWriteFailed;
    slot_ = chosen.number;
    // slot_ is already set, so after a failure here Release can still free the slot.
    if (!WriteAbendNumber(slot_)) return kWriteFailed;
    return 0;
}

int LogonSlotFile::Refresh(int32_t userId)
{
    if (slot_ <= 0) return kNotOpened;
    OpenFile file(files_);
    const int read = OpenAndRead(LocalStoreFiles::kExclusive, file.Target());
    if (read != 1) return read;
    file.SetOpen();
    const int own = FindOwn();
    // A free record under the own number means another session set it free; it must not be claimed
    // again by a refresh.
    if (own < 0 || records_[own].state == kFree) return kOwnSlotFreed;
    // Moving the date on keeps a session that runs past midnight from looking like a holder of
    // another day, whose slot ChooseSlot may give away.
    records_[own].date = today_;
    records_[own].time = now_;
    records_[own].userId = userId;
    return WriteRecord(file.Get(), own) ? 0 : kWriteFailedAtRefresh;
}

// "ABENDINF" changes while the slot file is held, as at Take: another session's program from the
// same folder never writes it meanwhile.
int LogonSlotFile::Release()
{
    int released = 1;
    OpenFile file(files_);
    if (slot_ > 0) {
        released = 0;
        if (OpenAndRead(LocalStoreFiles::kExclusive, file.Target()) == 1) {
            file.SetOpen();
            const int own = FindOwn();
            if (own >= 0) {
                records_[own].state = kFree;
                released = WriteRecord(file.Get(), own);
            }
        }
    }
    // The entry goes only once the slot is written free, or when none was held. After a failure it
    // stays, so that the next Take can free the slot.
    if (released) WriteAbendNumber(0);
    slot_ = 0;
    today_ = 0;
    now_ = 0;
    return released;
}

int LogonSlotFile::Switch(int32_t state)
{
    if (slot_ <= 0) return kOwnSlotFreed;
    OpenFile file(files_);
    const int read = OpenAndRead(LocalStoreFiles::kExclusive, file.Target());
    if (read == kNotOpened) return kOwnSlotFreed;
    if (read == kEmpty) return kEmptyAtSwitch;
    if (read != 1) return kCheckReadFailed;
    file.SetOpen();
    const int own = FindOwn();
    if (own < 0) return kOwnSlotFreed;
    for (size_t i = 0; i < records_.size(); ++i) {
        Record& record = records_[i];
        if (static_cast<int>(i) == own) {
            // A slot set free by another session stays free; switching does not bring it back.
            if (record.state != kFree) record.state = state;
        } else if (state == kAdministrator && record.state == kAdministrator) {
            // At most one session is administrator: the new one puts a former one back to kInUse.
            // The former one learns of it when its Check, still called with adminMode set, returns
            // kOwnSlotDemoted.
            record.state = kInUse;
        }
    }
    return WriteAll(file.Get()) ? 0 : kCheckWriteFailed;
}

// Only reads, under a shared lock, so that sessions can check side by side. A free or unknown
// state counts as gone, like a missing record.
int LogonSlotFile::Check(int adminMode)
{
    OpenFile file(files_);
    const int read = OpenAndRead(LocalStoreFiles::kReadShared, file.Target());
    if (read == kNotOpened) return kCheckNotOpened;
    if (read == kEmpty) return kCheckEmpty;
    if (read != 1) return kCheckReadFailed;
    file.SetOpen();
    const int own = FindOwn();
    if (own < 0) return kOwnSlotGone;
    const int32_t state = records_[own].state;
    if (state == kInUse) return adminMode ? kOwnSlotDemoted : kOwnSlotFine;
    return state == kAdministrator ? kOwnSlotFine : kOwnSlotGone;
}

int LogonSlotFile::ForceLogoff(int32_t userId)
{
    OpenFile file(files_);
    const int read = OpenAndRead(LocalStoreFiles::kWriteShared, file.Target());
    if (read == kNotOpened) return kCheckNotOpened;
    if (read == kEmpty) return kCheckEmpty;
    if (read != 1) return kCheckReadFailed;
    file.SetOpen();
    for (Record& record : records_) {
        // Administrators keep their slots even when userId is 0.
        if (record.state == kAdministrator) continue;
        // With 0 the own slot is freed too unless it is the administrator's. For one user the own
        // slot is spared: if he holds numbers 4 and 9 and slot_ is 4, only 9 is freed. The
        // sessions concerned notice at their next Check or Refresh.
        if (userId != 0 && (record.userId != userId || record.number == slot_)) continue;
        record.state = kFree;
    }
    // Also 1 when no record matched.
    return WriteAll(file.Get()) ? 1 : kCheckWriteFailed;
}
