/*
 * Exercises the logon slot file and the "ABENDINF" entries against files held in memory. A test
 * lays out slot records as bytes, runs operations such as Take, Refresh or Release on a
 * LogonSlotFile, then decodes the bytes again to see which slot changed. Take has to come first
 * wherever an operation needs a slot of its own, and it leaves an entry in "ABENDINF" that Release
 * removes; an entry still there at the next Take marks a crashed run. The clock and the sleep are
 * callbacks, so dates are fixed and waits are recorded instead of slept.
 */
#include "host/shell/LogonSlotFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// Files in memory; a path in `busy` refuses every open as held by another process, one in
// `lockedElsewhere` every lock as held by another PC.
class MemoryFiles : public LocalStoreFiles {
public:
    std::map<std::string, std::string> files;
    // Each refused open uses up one, so a count of 2 lets the third open through.
    std::map<std::string, int> busy;  // path -> opens still refused
    std::set<std::string> lockedElsewhere;
    // Raised by Lock and lowered by Unlock, so anything but 0 after an operation means the two
    // were not paired.
    int locks = 0;
    int failWrites = 0;
    std::vector<std::string> opened;

    char Separator() const override { return '\\'; }
    // Returns 1 with a handle, 0 when the file is missing, or kBusy. Only kCreateNew and
    // kWriteShared bring a missing file into being.
    int Open(const std::string& path, OpenMode mode, intptr_t* handle) override
    {
        opened.push_back(path);
        auto held = busy.find(path);
        // Tested before the modes below, so a refused open neither creates nor empties the file.
        if (held != busy.end() && held->second > 0) {
            --held->second;
            return kBusy;
        }
        if (mode == kCreateNew) files[path].clear();
        // The subscript alone adds an empty file when the path is new and keeps the bytes of one
        // that exists.
        if (mode == kWriteShared) files[path];
        if (!files.count(path)) return 0;
        // Numbers start at 1 and are not used again. A handle leads to the path, not to a copy of
        // the bytes, so several handles on one file see each other's writes.
        handles_[++lastHandle_] = path;
        *handle = lastHandle_;
        return 1;
    }
    int Close(intptr_t handle) override { return handles_.erase(handle) ? 1 : 0; }
    int GetSize(intptr_t handle, int64_t* size) override
    {
        *size = static_cast<int64_t>(files[handles_.at(handle)].size());
        return 1;
    }
    int ReadAt(intptr_t handle, int64_t offset, void* buffer, int32_t count) override
    {
        // at() throws for a handle that was closed or never given out, so using one fails the
        // test.
        const std::string& bytes = files[handles_.at(handle)];
        // A read that would run past the end fails as a whole; there are no partial reads.
        if (offset + count > static_cast<int64_t>(bytes.size())) return kFailed;
        std::memcpy(buffer, bytes.data() + offset, count);
        return 1;
    }
    int WriteAt(intptr_t handle, int64_t offset, const void* data, int32_t count) override
    {
        if (failWrites) return kFailed;
        std::string& bytes = files[handles_.at(handle)];
        // A write past the end grows the file, filling any gap with zero bytes, and a write inside
        // it leaves the size alone.
        if (bytes.size() < static_cast<size_t>(offset + count)) bytes.resize(offset + count);
        std::memcpy(&bytes[offset], data, count);
        return 1;
    }
    // Only a path in lockedElsewhere is refused. Locks taken through this object do not exclude
    // one another; they are just counted.
    int Lock(intptr_t handle, bool) override
    {
        if (lockedElsewhere.count(handles_.at(handle))) return kBusy;
        ++locks;
        return 1;
    }
    int Unlock(intptr_t) override
    {
        --locks;
        return 1;
    }
    // Reports failure, so the operations under test have to reach their results without shortening
    // a file.
    int Truncate(intptr_t, int64_t) override { return kFailed; }
    int Flush(intptr_t) override { return 1; }
    int RemoveFile(const std::string& path) override { return files.erase(path) ? 1 : 0; }
    int Replace(const std::string& from, const std::string& to) override
    {
        // A missing source leaves the target as it was.
        if (!files.count(from)) return 0;
        files[to] = files[from];
        files.erase(from);
        return 1;
    }
    int MakeFolder(const std::string&) override { return 1; }
    int RemoveFolderIfEmpty(const std::string&) override { return 0; }
    int ListFolder(const std::string&, std::vector<std::string>*,
                   std::vector<std::string>*) override
    {
        return kFailed;
    }
    uint32_t NewGeneration() override { return 1; }
    // Tests expect 0 after an operation, on its failure paths too, which shows that each opened
    // file was closed.
    size_t OpenHandles() const { return handles_.size(); }

private:
    std::map<intptr_t, std::string> handles_;
    intptr_t lastHandle_ = 0;
};

using Record = LogonSlotFile::Record;

// Dates are single decimal numbers of year, month and day, and times are hours, minutes and
// seconds in the same way: 93000 is 9:30:00.
const int32_t kToday = 20261212;
const int32_t kYesterday = 20261211;
const char kSlotPath[] = "Data\\LOGON";
const char kAbendPath[] = "ABENDINF";

// Lays the records end to end, 20 bytes each, with no head, so the record at index i starts at
// byte i * 20.
std::string Encode(const std::vector<Record>& records)
{
    std::string bytes(records.size() * LogonSlotFile::kRecordSize, '\0');
    for (size_t i = 0; i < records.size(); ++i) {
        LogonSlotFile::EncodeRecord(records[i], reinterpret_cast<unsigned char*>(&bytes[i * 20]));
    }
    return bytes;
}

std::vector<Record> Decode(const std::string& bytes)
{
    std::vector<Record> records;
    // A rest shorter than a record is dropped: 44 bytes give two records.
    for (size_t at = 0; at + 20 <= bytes.size(); at += 20) {
        records.push_back(
            LogonSlotFile::DecodeRecord(reinterpret_cast<const unsigned char*>(&bytes[at])));
    }
    return records;
}

// "ABENDINF" with an entry for each session of the program folder.
std::string Abend(const std::vector<PcEntries::Entry>& entries)
{
    return PcEntries::Encode(entries);
}

// An empty session, as in EntryOf(3, {}), matches what a LogonSlotFile writes when SetSession was
// not called on it.
PcEntries::Entry EntryOf(int32_t value, const PcEntries::Session& session)
{
    return PcEntries::Entry{value, session};
}

// The file as it was written before the PCs were told apart, and garbage.
std::string Number(int32_t value)
{
    std::string bytes(4, '\0');
    // Lowest byte first: Number(7) is 07 00 00 00.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// An entry as the files held it while a PC was told by its name alone: 4 bytes of value and the
// name NUL-filled to 16.
std::string OlderEntry(int32_t value, const std::string& pc)
{
    // The name may have at most 16 bytes, since the length of the fill is unsigned and would wrap.
    // An entry comes to 4 + 16 = 20 bytes.
    return Number(value) + pc + std::string(16 - pc.size(), '\0');
}

// Gives each test one LogonSlotFile over its own MemoryFiles. Lay replaces the whole slot file and
// Stored reads it back, so a test can also use them to play the part of another session that
// changes the file.
class LogonSlotFileTest : public ::testing::Test {
protected:
    LogonSlotFileTest()
        : slots_(
              files_, [](int32_t* today, int32_t* now) { *today = kToday, *now = 93000; },
              [this](int milliseconds) { sleeps_.push_back(milliseconds); })
    {
        slots_.SetPaths(kSlotPath, kAbendPath);
    }
    void Lay(const std::vector<Record>& records) { files_.files[kSlotPath] = Encode(records); }
    std::vector<Record> Stored() { return Decode(files_.files[kSlotPath]); }

    // Declared before slots_, which is built on files_ and a callback that appends to sleeps_, so
    // both outlive it.
    MemoryFiles files_;
    std::vector<int> sleeps_;
    LogonSlotFile slots_;
};

// An entry a session: after a head of 20 bytes, 4 bytes of value, the computer's name in 16
// (15 bytes of whole characters, NUL-filled), the session's number in 4 and the user's name in
// 40 (39 bytes of whole characters).
TEST(PcEntries, EntriesOfSessionsAfterTheirHead)
{
    const PcEntries::Session a{"PC-A", 1, "sato"};
    const PcEntries::Session longNames{"NAME-OF-20-BYTES-LONG", 0x0A0B0C0D,
                                       std::string(33, 'u') + "経理課長"};
    const std::string bytes = PcEntries::Encode({EntryOf(0x01020304, a), EntryOf(-1, longNames)});
    // An entry takes 4 + 16 + 4 + 40 = 64 bytes after the head of 20.
    ASSERT_EQ(20u + 2 * 64, bytes.size());
    // The lengths are passed because the literals contain NUL bytes, where a string built from the
    // bare literal would end. The 28 below covers value, name, number and the four letters of the
    // user: 4 + 16 + 4 + 4.
    EXPECT_EQ(std::string("\x40\0\0\0*SESSIONS\0\0\0\0\0\0\0", 20), bytes.substr(0, 20));
    EXPECT_EQ(std::string("\x04\x03\x02\x01PC-A\0\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0sato", 28),
              bytes.substr(20, 28));
    const std::vector<PcEntries::Entry> back = PcEntries::Decode(bytes);
    ASSERT_EQ(2u, back.size());
    EXPECT_EQ("PC-A", back[0].session.pc);
    EXPECT_EQ(1, back[0].session.number);
    EXPECT_EQ("sato", back[0].session.user);
    EXPECT_EQ(-1, back[1].value);
    // The longer name is cut after 15 bytes, which leaves the last of its 16 bytes for a NUL.
    EXPECT_EQ("NAME-OF-20-BYTE", back[1].session.pc);
    EXPECT_EQ(0x0A0B0C0D, back[1].session.number);
    // A double-byte character that would end past the field's bytes is left out whole.
    EXPECT_EQ(std::string(33, 'u') + "経理課", back[1].session.user);
    // Eight double-byte characters are 16 bytes; seven, or 14 bytes, are kept because half of the
    // eighth would fall past the limit of 15.
    EXPECT_EQ("経理課のＰＣ一", PcEntries::Stored({"経理課のＰＣ一台", 0, ""}).pc);
    // The lengths avoid 4 bytes and multiples of 20, which the older forms use. The last one has a
    // good head and a whole first entry, yet the one byte missing from the second makes the result
    // empty.
    for (const std::string& garbage : {std::string(), std::string(3, 'x'), std::string(5, 'x'),
                                       std::string(21, 'x'), bytes.substr(0, bytes.size() - 1)}) {
        EXPECT_TRUE(PcEntries::Decode(garbage).empty()) << garbage.size();
    }
}

// Sessions of one computer name tell their entries apart by the session's number or the user;
// an entry of the older forms (a computer's name alone, or 4 bytes without a name) is every
// session's of that computer, and one of its own goes before it.
TEST(PcEntries, EachSessionFindsItsOwnEntryAndTheOlderFormsStillCount)
{
    // The other sessions each differ from this one in a single field, so a lookup that ignored
    // that field would find the wrong entry.
    const PcEntries::Session console{"TS", 1, "sato"};
    const PcEntries::Session otherNumber{"TS", 2, "sato"};
    const PcEntries::Session otherUser{"TS", 1, "suzuki"};
    const PcEntries::Session otherPc{"PC-B", 1, "sato"};
    const std::vector<PcEntries::Entry> entries =
        PcEntries::Decode(PcEntries::Encode({EntryOf(10, console), EntryOf(20, otherNumber)}));
    const struct {
        const char* what;
        std::string bytes;
        PcEntries::Session own;
        bool found;
        int32_t value;
    } cases[] = {
        {"its own", PcEntries::Encode(entries), console, true, 10},
        {"another session's number", PcEntries::Encode(entries), otherNumber, true, 20},
        {"another user", PcEntries::Encode(entries), otherUser, false, 0},
        {"another PC", PcEntries::Encode(entries), otherPc, false, 0},
        {"the older form, its computer", OlderEntry(7, "PC-B") + OlderEntry(8, "TS"), otherUser,
         true, 8},
        {"the older form, another computer", OlderEntry(7, "PC-B"), console, false, 0},
        {"the older 4 bytes", Number(7), console, true, 7},
        {"its own before the older form",
         PcEntries::Encode({EntryOf(8, {"TS", PcEntries::kAnySession, ""}), EntryOf(10, console)}),
         console, true, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PcEntries::Entry> read = PcEntries::Decode(c.bytes);
        // FindOwn has to leave the value alone when it finds nothing: the cases without an entry
        // expect this 0.
        int32_t value = 0;
        EXPECT_EQ(c.found, PcEntries::FindOwn(read, c.own, &value));
        EXPECT_EQ(c.value, value);
        // Written again, the others' entries stay and this one's is the last, alone.
        const std::vector<PcEntries::Entry> others = PcEntries::WithoutOwn(read, c.own);
        // WithoutOwn drops something exactly when FindOwn finds something, so both must apply the
        // same matching rule.
        EXPECT_EQ(c.found, others.size() < read.size());
        // In the first case the console's entry 10 goes, 20 stays and 99 is added, which makes two
        // entries.
        const std::vector<PcEntries::Entry> again =
            PcEntries::Decode(PcEntries::Encode(PcEntries::WithOwn(read, c.own, 99)));
        ASSERT_EQ(others.size() + 1, again.size());
        EXPECT_TRUE(PcEntries::FindOwn(again, c.own, &value));
        EXPECT_EQ(99, value);
        // Taking the new entry out again has to leave the same number as before, so writing twice
        // cannot pile up entries of one session.
        EXPECT_EQ(others.size(), PcEntries::WithoutOwn(again, c.own).size());
    }
}

TEST(LogonSlotRecord, WrittenFieldByFieldLittleEndian)
{
    unsigned char bytes[20];
    // The fields are number, state, date, time and user ID, four bytes each.
    LogonSlotFile::EncodeRecord({0x01020304, 2, kToday, 235959, -1}, bytes);
    // 235959 is 0x000399B7 and so appears as B7 99 03 00; -1 is four FF bytes and has to come back
    // as -1.
    const unsigned char expected[20] = {4,    3,    2,    1,    2,    0, 0,    0,    0x5C, 0x29,
                                        0x35, 0x01, 0xB7, 0x99, 0x03, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(expected, bytes, 20));
    const Record back = LogonSlotFile::DecodeRecord(bytes);
    EXPECT_EQ(0x01020304, back.number);
    EXPECT_EQ(-1, back.userId);
}

TEST_F(LogonSlotFileTest, ChoosesFreeSlotOfAnEarlierDayFirst)
{
    // The first slot is free as well, but its date is today's, so the third one is taken. Its
    // number 23 becomes 3, its place in the file counted from 1, and not 23 + 3 = 26.
    Lay({{1, 0, kToday, 80000, 0}, {2, 1, kToday, 80000, 5}, {23, 0, kYesterday, 0, 0}});
    ASSERT_EQ(0, slots_.Take());
    EXPECT_EQ(3, slots_.GetSlot());
    const std::vector<Record> stored = Stored();
    EXPECT_EQ(3, stored[2].number);
    EXPECT_EQ(1, stored[2].state);
    EXPECT_EQ(kToday, stored[2].date);
    EXPECT_EQ(93000, stored[2].time);
    // The number just taken is noted for the next start, which can then free the slot if this run
    // never releases it.
    EXPECT_EQ(Abend({EntryOf(3, {})}), files_.files[kAbendPath]);
    EXPECT_EQ(0u, files_.OpenHandles());
}

TEST_F(LogonSlotFileTest, OtherwiseTheFreeSlotWithTheSmallestNumberGetsANewNumber)
{
    // No slot is of an earlier day. Of the free numbers 4 and 2 the smaller wins although it comes
    // later in the file. Adding the slot count keeps the slots' numbers apart: 2, 5, 8 never meets
    // 1, 4, 7 or 3, 6, 9.
    Lay({{4, 0, kToday, 0, 0}, {2, 0, kToday, 0, 0}, {3, 1, kToday, 0, 7}});
    ASSERT_EQ(0, slots_.Take());
    EXPECT_EQ(5, slots_.GetSlot());  // 2 + slot count 3
    EXPECT_EQ(5, Stored()[1].number);
}

TEST_F(LogonSlotFileTest, CrashedRunFromAbendInfIsFreedFirst)
{
    // Both slots are in use today, so Take can succeed only by first freeing number 2, which
    // "ABENDINF" names. That slot is then free and goes from 2 to 2 + 2 = 4.
    Lay({{1, 1, kToday, 0, 9}, {2, 1, kToday, 0, 8}});
    files_.files[kAbendPath] = Number(2);
    ASSERT_EQ(0, slots_.Take());
    EXPECT_EQ(4, slots_.GetSlot());
    EXPECT_EQ(1, Stored()[0].state);
    EXPECT_EQ(4, Stored()[1].number);
}

TEST_F(LogonSlotFileTest, GarbageOrStaleAbendInfChangesNothing)
{
    // In turn: too short for a number, one byte too long, a number no slot carries, and zero. In
    // each case slot 1 must stay in use and the free slot 2 become 4.
    for (const std::string& abend : {std::string("xy"), Number(77) + "z", Number(77), Number(0)}) {
        Lay({{1, 1, kToday, 0, 9}, {2, 0, kToday, 0, 0}});
        files_.files[kAbendPath] = abend;
        // A new object for each round, so that no Take begins with the slot of the round before.
        LogonSlotFile slots(
            files_, [](int32_t* d, int32_t* t) { *d = kToday, *t = 1; }, [](int) {});
        slots.SetPaths(kSlotPath, kAbendPath);
        ASSERT_EQ(0, slots.Take());
        EXPECT_EQ(1, Stored()[0].state);
        EXPECT_EQ(4, slots.GetSlot());
    }
}

// A slot seized from a holder of another day must not get a number that holder (or any
// other session) still owns, or two programs would share the slot.
TEST_F(LogonSlotFileTest, SeizedSlotGetsANumberNoLiveSlotHas)
{
    // Slot 1 is in use but dates from an earlier day, so it may be seized; slot 2 is held today.
    // The new number is 1 + 2 = 3.
    Lay({{1, 1, kYesterday, 0, 9}, {2, 2, kToday, 0, 8}});
    ASSERT_EQ(0, slots_.Take());
    EXPECT_EQ(3, slots_.GetSlot());  // not 1, which the earlier holder still believes its own
    EXPECT_EQ(3, Stored()[0].number);
    EXPECT_EQ(1, Stored()[0].state);
}

TEST_F(LogonSlotFileTest, NewNumberSkipsNumbersOtherSlotsCarry)
{
    // Numbers not laid out by this program: 1 + count would be the second slot's.
    Lay({{1, 1, kYesterday, 0, 9}, {3, 1, kToday, 0, 8}});
    ASSERT_EQ(0, slots_.Take());
    EXPECT_EQ(5, slots_.GetSlot());
}

TEST_F(LogonSlotFileTest, FullFileOfTodayRefusesTheLogon)
{
    // States 1 and 2 both count as held when the date is today's.
    Lay({{1, 1, kToday, 0, 9}, {2, 2, kToday, 0, 8}});
    EXPECT_EQ(LogonSlotFile::kAllSlotsHeld, slots_.Take());
    EXPECT_EQ(0, slots_.GetSlot());
}

TEST_F(LogonSlotFileTest, UnusableSlotFiles)
{
    // A busy file is tried three times with a sleep between tries, hence 3 refusals and 2 sleeps.
    // A missing file is not busy and is given up at once. Five bytes hold no whole record and
    // count as empty.
    struct Case {
        const char* name;
        const char* bytes;  // null: no file
        int busyOpens;
        int result;
        size_t sleeps;
    } cases[] = {
        {"missing", nullptr, 0, LogonSlotFile::kNotOpened, 0},
        {"empty", "", 0, LogonSlotFile::kEmpty, 0},
        {"shorter than a record", "12345", 0, LogonSlotFile::kEmpty, 0},
        {"held open by another process", "", 3, LogonSlotFile::kNotOpened, 2},
    };
    for (const Case& c : cases) {
        files_.files.erase(kSlotPath);
        if (c.bytes) files_.files[kSlotPath] = c.bytes;
        files_.busy[kSlotPath] = c.busyOpens;
        sleeps_.clear();
        EXPECT_EQ(c.result, slots_.Take()) << c.name;
        EXPECT_EQ(c.sleeps, sleeps_.size()) << c.name;
        EXPECT_EQ(0u, files_.OpenHandles()) << c.name;
    }
}

// Every operation reads and writes under the file's lock, which another PC may hold where the
// open's sharing mode does not keep it out: one that cannot have the lock changes nothing.
TEST_F(LogonSlotFileTest, EveryOperationHoldsTheLockOrChangesNothing)
{
    // With the lock free, ForceLogoff and Release report success as 1 and the others as 0. With it
    // held elsewhere each gives its own code for a file it could not use.
    struct Case {
        const char* name;
        std::function<int(LogonSlotFile&)> run;
        int unlocked;
        int lockedElsewhere;
    } cases[] = {
        {"take", [](LogonSlotFile& s) { return s.Take(); }, 0, LogonSlotFile::kNotOpened},
        {"refresh", [](LogonSlotFile& s) { return s.Refresh(9); }, 0, LogonSlotFile::kNotOpened},
        {"switch", [](LogonSlotFile& s) { return s.Switch(2); }, 0, LogonSlotFile::kOwnSlotFreed},
        {"check", [](LogonSlotFile& s) { return s.Check(0); }, 0, LogonSlotFile::kCheckNotOpened},
        {"force logoff", [](LogonSlotFile& s) { return s.ForceLogoff(0); }, 1,
         LogonSlotFile::kCheckNotOpened},
        {"release", [](LogonSlotFile& s) { return s.Release(); }, 1, 0},
    };
    for (const Case& c : cases) {
        for (const bool elsewhere : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (elsewhere ? " locked elsewhere" : ""));
            Lay({{1, 1, kToday, 0, 0}, {2, 0, kYesterday, 0, 0}});
            // An entry left by the round before would make this round's Take free a slot first.
            files_.files.erase(kAbendPath);
            LogonSlotFile slots(
                files_, [](int32_t* d, int32_t* t) { *d = kToday, *t = 1; }, [](int) {});
            slots.SetPaths(kSlotPath, kAbendPath);
            // The other operations need a slot of their own, and Take must get it before the lock
            // is refused below.
            if (std::string(c.name) != "take") {
                ASSERT_EQ(0, slots.Take());
            }
            // Copied after the preparing Take, so the comparison covers only the operation under
            // test.
            const std::string before = files_.files[kSlotPath];
            if (elsewhere) files_.lockedElsewhere.insert(kSlotPath);
            EXPECT_EQ(elsewhere ? c.lockedElsewhere : c.unlocked, c.run(slots));
            if (elsewhere) {
                EXPECT_EQ(before, files_.files[kSlotPath]);
            }
            // A refused lock is not counted, so unlocking without having the lock would show here
            // as -1.
            EXPECT_EQ(0, files_.locks);
            EXPECT_EQ(0u, files_.OpenHandles());
            files_.lockedElsewhere.clear();
        }
    }
}

TEST_F(LogonSlotFileTest, BusyFileIsRetriedOneSecondApart)
{
    Lay({{1, 0, kToday, 0, 0}});
    // The first and second open are refused and the third succeeds, with one wait of 1000
    // milliseconds after each refusal.
    files_.busy[kSlotPath] = 2;
    EXPECT_EQ(0, slots_.Take());
    EXPECT_EQ((std::vector<int>{1000, 1000}), sleeps_);
}

TEST_F(LogonSlotFileTest, BytesPastTheLastRecordAreKept)
{
    // 44 bytes make two whole records and a rest of 4, which Take must neither count as a slot nor
    // cut off.
    files_.files[kSlotPath] = Encode({{1, 0, kToday, 0, 0}, {2, 0, kToday, 0, 0}}) + "tail";
    ASSERT_EQ(0, slots_.Take());
    EXPECT_EQ(2, slots_.GetSlotCount());
    EXPECT_EQ(44u, files_.files[kSlotPath].size());
    EXPECT_EQ("tail", files_.files[kSlotPath].substr(40));
}

TEST_F(LogonSlotFileTest, WriteFailureIsReported)
{
    Lay({{1, 0, kToday, 0, 0}});
    // The slot file opens and reads normally; only writing to it fails. The handle must be closed
    // on this path too.
    files_.failWrites = 1;
    EXPECT_EQ(LogonSlotFile::kWriteFailed, slots_.Take());
    EXPECT_EQ(0u, files_.OpenHandles());
}

TEST_F(LogonSlotFileTest, RefreshWritesUserAndSeesForcedEnd)
{
    Lay({{1, 0, kToday, 0, 0}, {2, 0, kToday, 0, 0}});
    // Takes the slot at index 0, whose number goes from 1 to 3.
    ASSERT_EQ(0, slots_.Take());
    ASSERT_EQ(0, slots_.Refresh(10002));
    EXPECT_EQ(10002, Stored()[0].userId);
    std::vector<Record> records = Stored();
    // Stands in for another session's ForceLogoff, which ends a session by setting its slot's
    // state to 0. Refresh has to notice this and not write the slot as in use again.
    records[0].state = 0;
    Lay(records);
    EXPECT_EQ(LogonSlotFile::kOwnSlotFreed, slots_.Refresh(10002));
}

TEST_F(LogonSlotFileTest, ReleaseFreesTheSlotAndRemovesAbendInf)
{
    Lay({{1, 0, kToday, 0, 0}});
    ASSERT_EQ(0, slots_.Take());
    ASSERT_TRUE(files_.files.count(kAbendPath));
    EXPECT_EQ(1, slots_.Release());
    EXPECT_EQ(0, Stored()[0].state);
    EXPECT_EQ(0, slots_.GetSlot());
    // With its last entry gone the file itself is removed, not left behind empty.
    EXPECT_FALSE(files_.files.count(kAbendPath));
}

TEST_F(LogonSlotFileTest, FailedReleaseKeepsAbendInfForTheNextStart)
{
    Lay({{1, 0, kToday, 0, 0}});
    ASSERT_EQ(0, slots_.Take());
    // Three refusals use up every try, so the slot file cannot be written. Release returns 0 and
    // the object gives up its slot number all the same, while the entry stays for the next start
    // to free the slot.
    files_.busy[kSlotPath] = 3;
    EXPECT_EQ(0, slots_.Release());
    EXPECT_EQ(0, slots_.GetSlot());
    EXPECT_EQ(Abend({EntryOf(2, {})}), files_.files[kAbendPath]);  // 1 + count 1
}

// Two sessions run the program from one folder, of two PCs or of one computer name: each keeps
// its own entry of "ABENDINF" and frees only its own crashed run's slot.
TEST_F(LogonSlotFileTest, SessionsOfOneProgramFolderFreeOnlyTheirOwnCrashedSlot)
{
    const struct {
        const char* what;
        PcEntries::Session a;
        PcEntries::Session b;
    } cases[] = {
        {"two PCs", {"PC-A", 1, "sato"}, {"PC-B", 1, "sato"}},
        {"two sessions of one computer", {"TS", 1, "sato"}, {"TS", 2, "sato"}},
        {"two users of one computer", {"TS", 1, "sato"}, {"TS", 1, "suzuki"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files_.files.erase(kAbendPath);
        Lay({{1, 0, kToday, 0, 0}, {2, 0, kToday, 0, 0}, {3, 0, kToday, 0, 0}});
        // Each call builds a separate program run: the runs share the files but not the slot they
        // hold, and SetSession comes before Take so that the entry bears the right session.
        auto start = [this](const PcEntries::Session& session) {
            auto slots = std::make_unique<LogonSlotFile>(
                files_, [](int32_t* d, int32_t* t) { *d = kToday, *t = 1; }, [](int) {});
            slots->SetPaths(kSlotPath, kAbendPath);
            slots->SetSession(session);
            return slots;
        };
        auto a = start(c.a);
        // Numbers through this test: A turns 1 into 1 + 3 = 4 and B turns 2 into 5. After the
        // crash slot 4 is freed and the smallest free number, 3, becomes 6 for A.
        ASSERT_EQ(0, a->Take());
        auto b = start(c.b);
        ASSERT_EQ(0, b->Take());
        const int32_t slotA = a->GetSlot();
        const int32_t slotB = b->GetSlot();
        EXPECT_NE(slotA, slotB);
        EXPECT_EQ(Abend({EntryOf(slotA, c.a), EntryOf(slotB, c.b)}), files_.files[kAbendPath]);

        // A's program crashes; its next start frees A's slot, not B's.
        a = start(c.a);
        ASSERT_EQ(0, a->Take());
        int inUse = 0;
        for (const Record& record : Stored()) {
            inUse += record.state == LogonSlotFile::kInUse;
            // The freed slot must be the only one not in use, and the two others must both be in
            // use.
            EXPECT_EQ(record.number != slotA, record.state == LogonSlotFile::kInUse)
                << record.number;
        }
        EXPECT_EQ(2, inUse);
        // A's entry is removed and added again at the end, so it now follows B's.
        EXPECT_EQ(Abend({EntryOf(slotB, c.b), EntryOf(a->GetSlot(), c.a)}),
                  files_.files[kAbendPath]);

        // B's release takes out its own entry only; the file goes with the last entry, when A
        // releases.
        EXPECT_EQ(1, b->Release());
        EXPECT_EQ(Abend({EntryOf(a->GetSlot(), c.a)}), files_.files[kAbendPath]);
        EXPECT_EQ(1, a->Release());
        EXPECT_FALSE(files_.files.count(kAbendPath));
    }
}

TEST_F(LogonSlotFileTest, SecondAdministratorDemotesTheFirst)
{
    Lay({{1, 0, kToday, 0, 0}, {2, 0, kToday, 0, 0}});
    LogonSlotFile first(
        files_, [](int32_t* d, int32_t* t) { *d = kToday, *t = 1; }, [](int) {});
    first.SetPaths(kSlotPath, "");
    ASSERT_EQ(0, first.Take());
    ASSERT_EQ(0, slots_.Take());
    ASSERT_EQ(0, first.Switch(2));
    // Check(1) asks for a session that has switched to state 2, Check(0) for one in state 1.
    // Switching slots_ to 2 takes that state from first, which learns of it only through its next
    // Check.
    EXPECT_EQ(LogonSlotFile::kOwnSlotFine, first.Check(1));
    ASSERT_EQ(0, slots_.Switch(2));
    EXPECT_EQ(LogonSlotFile::kOwnSlotDemoted, first.Check(1));
    EXPECT_EQ(LogonSlotFile::kOwnSlotFine, slots_.Check(1));
    ASSERT_EQ(0, slots_.Switch(1));
    EXPECT_EQ(LogonSlotFile::kOwnSlotFine, slots_.Check(0));
}

TEST_F(LogonSlotFileTest, ForceLogoffSparesOwnSlotAndAdministrators)
{
    Lay({{1, 0, kToday, 0, 0},
         {2, 1, kToday, 0, 10005},
         {3, 2, kToday, 0, 10005},
         {4, 1, kToday, 0, 10006}});
    // Takes the only free slot, at index 0. After Refresh three slots belong to user 10005: this
    // one, one in state 1 and one in state 2.
    ASSERT_EQ(0, slots_.Take());
    ASSERT_EQ(0, slots_.Refresh(10005));
    // Given a user, it frees only the second slot: the first is the caller's own, the third is in
    // state 2 and the fourth is another user's.
    ASSERT_EQ(1, slots_.ForceLogoff(10005));
    std::vector<Record> stored = Stored();
    EXPECT_EQ(1, stored[0].state);
    EXPECT_EQ(0, stored[1].state);
    EXPECT_EQ(2, stored[2].state);
    EXPECT_EQ(1, stored[3].state);
    // With 0 it applies to all users and no longer spares the caller's own slot; only state 2 is
    // left alone, and the Check below reports the loss.
    ASSERT_EQ(1, slots_.ForceLogoff(0));
    stored = Stored();
    EXPECT_EQ(0, stored[0].state);
    EXPECT_EQ(2, stored[2].state);
    EXPECT_EQ(0, stored[3].state);
    EXPECT_EQ(LogonSlotFile::kOwnSlotGone, slots_.Check(0));
}

TEST_F(LogonSlotFileTest, ErrorCodesWithoutSlotOrFile)
{
    // No Take has run and there is no slot file, yet the codes differ by operation: Switch reports
    // the slot as freed, where Refresh and Check report a file that was not opened.
    EXPECT_EQ(LogonSlotFile::kNotOpened, slots_.Refresh(1));
    EXPECT_EQ(LogonSlotFile::kOwnSlotFreed, slots_.Switch(2));
    EXPECT_EQ(LogonSlotFile::kCheckNotOpened, slots_.Check(0));
    EXPECT_EQ(LogonSlotFile::kCheckNotOpened, LogonSlotFile(
                                                  files_, [](int32_t*, int32_t*) {}, [](int) {})
                                                  .ForceLogoff(1));
    // An empty file can be opened, so the result changes to the code for a file without records.
    files_.files[kSlotPath] = "";
    EXPECT_EQ(LogonSlotFile::kCheckEmpty, slots_.Check(0));
    EXPECT_EQ(LogonSlotFile::kCheckEmpty, slots_.ForceLogoff(1));
}

}  // namespace
