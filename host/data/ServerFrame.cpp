/*
 * Turns request arguments into one framed byte message for the data server and refuses a payload
 * that does not match its command's layout. Builders with typed arguments assemble the payload
 * through Compose, while the others take a ready-made one; either way IsValid walks it with a
 * PayloadReader before Frame adds the length, command and argument. GetData calls Frame itself,
 * because its last four bytes are added after the check. The result stays in bytes_, which each
 * builder empties first, so a refused call leaves no earlier request behind.
 */
#include "host/data/ServerFrame.h"

#include "foundation/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Walks a payload while checking it; every read fails rather than run past the end.
class PayloadReader {
public:
    // Borrows the bytes without copying them, so they must outlive the reader. A null pointer is
    // fine with length 0, since the reads compare lengths before they touch data.
    PayloadReader(const unsigned char* data, int length) : data_(data), length_(length) {}

    bool Skip(int count)
    {
        // Compares with what remains instead of adding to offset_, so a count near INT32_MAX read
        // from the payload cannot overflow. A negative count would move the reader backwards.
        if (count < 0 || count > length_ - offset_) return false;
        offset_ += count;
        return true;
    }
    bool Byte(int* value)
    {
        if (length_ - offset_ < 1) return false;
        *value = data_[offset_++];
        return true;
    }
    // Little-endian and sign-extended: the bytes FF FF read as -1, which Count then refuses for a
    // minimum of 0 or 1.
    bool Int16(int* value)
    {
        if (length_ - offset_ < 2) return false;
        *value = static_cast<int16_t>(data_[offset_] | (data_[offset_ + 1] << 8));
        offset_ += 2;
        return true;
    }
    bool Int32(int32_t* value)
    {
        if (length_ - offset_ < 4) return false;
        uint32_t bits = 0;
        // Goes from the highest byte down, in unsigned arithmetic so the shifts are well defined:
        // 01 02 00 00 gives 0x0201, or 513.
        for (int i = 3; i >= 0; --i) bits = (bits << 8) | data_[offset_ + i];
        *value = static_cast<int32_t>(bits);
        offset_ += 4;
        return true;
    }
    // A text of at most `limit` characters: its NUL lies within the first limit + 1 bytes.
    bool Text(int limit, int* textLength = nullptr)
    {
        // The window also covers the NUL: with limit 8, eight characters and their NUL fill all
        // nine bytes. It shrinks to what remains, and with nothing left no search is made.
        int window = std::min(limit + 1, length_ - offset_);
        const void* nul = window > 0 ? std::memchr(data_ + offset_, 0, window) : nullptr;
        if (!nul) return false;
        int count = static_cast<int>(static_cast<const unsigned char*>(nul) - (data_ + offset_));
        if (textLength) *textLength = count;
        // Steps over the NUL too, though textLength leaves it out.
        offset_ += count + 1;
        return true;
    }
    // The four bytes are consumed even when the value is zero; callers give up on false, so the
    // position no longer matters then.
    bool NonZeroInt32()
    {
        int32_t value = 0;
        return Int32(&value) && value != 0;
    }
    bool Count(int minimum, int* count) { return Int16(count) && *count >= minimum; }
    bool AtEnd() const { return offset_ == length_; }

private:
    const unsigned char* data_;
    int length_;
    // Stays between 0 and length_, so length_ - offset_ is never negative in the checks above.
    int offset_ = 0;
};

// Takes the ids by value because it sorts them: {7, 3, 7} becomes {3, 7, 7} and the equal
// neighbours show. An empty list counts as distinct.
bool Distinct(std::vector<int32_t> ids)
{
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// Accepts exactly 28 bytes: four that are not looked at, five int32 values and four more. The
// first two values must be both zero or both set, and so must the next two; the fifth is free.
bool ValidOrgDataRequest(PayloadReader& in)
{
    int32_t block[5];
    if (!in.Skip(4)) return false;
    for (int32_t& value : block) {
        if (!in.Int32(&value)) return false;
    }
    return (block[0] == 0) == (block[1] == 0) && (block[2] == 0) == (block[3] == 0) && in.Skip(4) &&
           in.AtEnd();
}

// Two lists in a row, each an int16 count and that many non-zero int32 values. Both may be empty,
// so the shortest valid payload is four zero bytes.
bool ValidLink(PayloadReader& in)
{
    for (int part = 0; part < 2; ++part) {
        int count = 0;
        if (!in.Count(0, &count)) return false;
        for (int i = 0; i < count; ++i) {
            if (!in.NonZeroInt32()) return false;
        }
    }
    return in.AtEnd();
}

// The two keys must be both zero or both non-zero. AtEnd holds only without the appended int32,
// which is why GetData passes that to Frame separately.
bool ValidGetData(PayloadReader& in)
{
    int32_t key1 = 0;
    int32_t key2 = 0;
    return in.Text(ServerFrame::kTagLimit) && in.Skip(1) && in.Int32(&key1) && in.Int32(&key2) &&
           (key1 == 0) == (key2 == 0) && in.Skip(4) && in.AtEnd();
}

// What follows each owner in ValidRecords: a bare id, an id with a non-zero int32 behind it, or
// the latter in records that carry no data.
enum class OwnerForm { kIds, kStampedIds, kStampedIdsWithoutData };

// Commands 7 to 9: a record count, then per record a tag, a reserved byte, the owners and
// (for 7 and 8) the record data.
bool ValidRecords(PayloadReader& in, OwnerForm form)
{
    int records = 0;
    if (!in.Count(1, &records)) return false;
    for (int r = 0; r < records; ++r) {
        int owners = 0;
        // A record without data may list no owners at all; the other two forms need at least one.
        int minimumOwners = form == OwnerForm::kStampedIdsWithoutData ? 0 : 1;
        if (!in.Text(ServerFrame::kTagLimit) || !in.Skip(1) || !in.Count(minimumOwners, &owners)) {
            return false;
        }
        // The count came from a signed 16-bit field, so this holds at most 32767 ids, even before
        // the reads show whether they are there.
        std::vector<int32_t> ids(owners);
        for (int32_t& id : ids) {
            if (!in.Int32(&id)) return false;
            if (form != OwnerForm::kIds && !in.NonZeroInt32()) return false;
        }
        // Checked per record: one record may not name an owner twice, but two records may name the
        // same one.
        if (!Distinct(ids)) return false;
        if (form == OwnerForm::kStampedIdsWithoutData) continue;
        int32_t dataLength = 0;
        // The data must hold at least one byte, and Skip refuses a length that runs past the
        // payload.
        if (!in.Int32(&dataLength) || dataLength < 1 || !in.Skip(dataLength)) return false;
    }
    return in.AtEnd();
}

// Closes a payload with an int32 length and exactly that many bytes. Length 0 passes, and Skip
// turns a negative one down.
bool SizedBlockFollows(PayloadReader& in)
{
    int32_t blockLength = 0;
    return in.Int32(&blockLength) && in.Skip(blockLength) && in.AtEnd();
}

// Unlike in ValidRecords the data block may be empty here, but the int32 at the very end must not
// be zero.
bool ValidCommand10(PayloadReader& in)
{
    int32_t dataLength = 0;
    return in.Text(ServerFrame::kTagLimit) && in.Skip(1) && in.Skip(4) && in.Int32(&dataLength) &&
           in.Skip(dataLength) && in.Text(ServerFrame::kTagLimit) && in.Skip(1) && in.Skip(4) &&
           in.NonZeroInt32() && in.AtEnd();
}

// Matches what BuildTagAndValue writes; the int32 is skipped because zero is as valid as any other
// value.
bool ValidTagAndInt32(PayloadReader& in)
{
    return in.Text(ServerFrame::kTagLimit) && in.Skip(4) && in.AtEnd();
}

// The name and the password may be empty, as Text accepts a NUL in the first byte. The six bytes
// before the sized block are passed over unchecked.
bool ValidAddUser(PayloadReader& in)
{
    return in.Text(ServerFrame::kNameLimit) && in.NonZeroInt32() &&
           in.Text(ServerFrame::kPasswordLimit) && in.Skip(4 + 1 + 1) && SizedBlockFollows(in);
}

bool ValidChangeUser(PayloadReader& in)
{
    int passwordGiven = 0;
    int passwordLength = 0;
    if (!in.NonZeroInt32() || !in.Text(ServerFrame::kNameLimit) || !in.NonZeroInt32() ||
        !in.Byte(&passwordGiven) || !in.Text(ServerFrame::kPasswordLimit, &passwordLength)) {
        return false;
    }
    // A password may only be sent with the flag byte set. The flag with an empty password is
    // accepted.
    if (passwordLength > 0 && passwordGiven == 0) return false;
    return in.Skip(4 + 1 + 1) && SizedBlockFollows(in);
}

// A section cannot be its own parent. As its id is non-zero, parent 0 always passes; longer loops
// through other sections cannot be seen from here.
bool ValidChangeSection(PayloadReader& in)
{
    int32_t sectionId = 0;
    int32_t parentId = 0;
    return in.Int32(&sectionId) && sectionId != 0 && in.Text(ServerFrame::kNameLimit) &&
           in.Int32(&parentId) && parentId != sectionId && in.Skip(4) && in.AtEnd();
}

// Both in and length describe the same payload; length alone decides for the commands whose
// payload is empty or not examined. A command without a case is refused, so a new one needs its
// rule here before it can be framed.
bool ValidPayload(int command, PayloadReader& in, int length)
{
    switch (command) {
    case SRV_GET_ORG_DATA: return ValidOrgDataRequest(in);
    case SRV_LOGON:
    case SRV_ADMIN_LOGON: return in.Text(ServerFrame::kPasswordLimit) && in.AtEnd();
    case SRV_CHANGE_PASSWORD:
        return in.Text(ServerFrame::kPasswordLimit) && in.Text(ServerFrame::kPasswordLimit) &&
               in.AtEnd();
    case SRV_LINK: return ValidLink(in);
    case SRV_GET_DATA: return ValidGetData(in);
    case SRV_ADD_RECORDS: return ValidRecords(in, OwnerForm::kIds);
    case SRV_CHANGE_RECORDS: return ValidRecords(in, OwnerForm::kStampedIds);
    case SRV_DELETE_RECORDS: return ValidRecords(in, OwnerForm::kStampedIdsWithoutData);
    case SRV_COMMAND_10: return ValidCommand10(in);
    case SRV_COMMAND_11:
    case SRV_DELETE_DATA: return ValidTagAndInt32(in);
    case SRV_ADD_USER: return ValidAddUser(in);
    case SRV_CHANGE_USER: return ValidChangeUser(in);
    case SRV_DELETE_USER:
    case SRV_DELETE_SECTION: return in.NonZeroInt32() && in.AtEnd();
    case SRV_ADD_SECTION: return in.Text(ServerFrame::kNameLimit) && in.Skip(4) && in.AtEnd();
    case SRV_CHANGE_SECTION: return ValidChangeSection(in);
    case SRV_SET_AUTHORITIES: return length > 0;
    case SRV_LOGOFF:
    case SRV_CLEANUP:
    case SRV_ADMIN_LOGOFF:
    case SRV_GET_UPDATE_TABLE:
    case SRV_LOGOFF_ALL:
    case SRV_GET_LOGON_USERS: return length == 0;
    default: return false;
    }
}

// Searches limit + 1 bytes so that the NUL counts too: with limit 8, eight characters pass and
// nine fail. It has to run before PutText, whose strlen has no bound of its own.
bool TextFits(const char* text, int limit)
{
    return text && std::memchr(text, 0, static_cast<size_t>(limit) + 1) != nullptr;
}

void PutText(std::vector<unsigned char>& out, const char* text)
{
    out.insert(out.end(), text, text + std::strlen(text) + 1);
}

// Assembles a payload; the only failure is running out of memory.
template <typename Fill>
int Assemble(std::vector<unsigned char>& payload, Fill fill)
{
    // Turns an allocation failure into a status. The payload may be half filled then, so Compose
    // drops it.
    try {
        fill(payload);
        return SRV_STATUS_OK;
    } catch (const std::bad_alloc&) {
        return SRV_STATUS_NO_MEMORY;
    }
}

}  // namespace

bool ServerFrame::IsValid(int command, int32_t argument, const unsigned char* payload, int length)
{
    if (length < 0 || (length > 0 && !payload)) return false;
    // Frame leaves a zero argument out of the message, which would shift the payload forward by
    // four bytes. Only SRV_GET_ORG_DATA may be sent that way.
    if (command != SRV_GET_ORG_DATA && argument == 0) return false;
    PayloadReader in(payload, length);
    return ValidPayload(command, in, length);
}

void ServerFrame::Clear()
{
    // Swapping with an empty vector releases the memory, where clear() would keep the capacity.
    std::vector<unsigned char>().swap(bytes_);
}

// Appends to bytes_, so callers must have emptied it. The length prefix counts itself: a logon
// with the password "abc" takes 4 + 1 + 4 + 4 = 13 bytes.
int ServerFrame::Frame(int command, int32_t argument, const unsigned char* payload, int length,
                       const unsigned char* tail, int tailLength)
{
    // Summed in 64 bits, since two int lengths together could overflow before the range check.
    int64_t total = 5 + (argument != 0 ? 4 : 0) + static_cast<int64_t>(length) + tailLength;
    if (total < kMinimumLength || total > INT32_MAX) return SRV_STATUS_BAD_ARGUMENT;
    try {
        bytes_.reserve(static_cast<size_t>(total));
        ByteOrder::Append32(&bytes_, static_cast<int32_t>(total));
        bytes_.push_back(static_cast<unsigned char>(command));
        if (argument != 0) ByteOrder::Append32(&bytes_, argument);
        // With length 0 the pointer may be null; the range is then empty and nothing is inserted.
        // The same goes for the tail.
        bytes_.insert(bytes_.end(), payload, payload + length);
        bytes_.insert(bytes_.end(), tail, tail + tailLength);
    } catch (const std::bad_alloc&) {
        // Drops the partial message, so Data() gives null instead of a frame that was cut off.
        Clear();
        return SRV_STATUS_NO_MEMORY;
    }
    return SRV_STATUS_OK;
}

int ServerFrame::Refuse()
{
    Clear();
    return SRV_STATUS_BAD_ARGUMENT;
}

// Clear runs before the payload is read, so the payload must not point into this object's own
// Data().
int ServerFrame::BuildChecked(int command, int32_t argument, const unsigned char* payload,
                              int length)
{
    Clear();
    if (!IsValid(command, argument, payload, length)) return SRV_STATUS_BAD_ARGUMENT;
    return Frame(command, argument, payload, length, nullptr, 0);
}

int ServerFrame::Build(int command, int32_t argument, const std::vector<unsigned char>& payload)
{
    return BuildChecked(command, argument, payload.data(), static_cast<int>(payload.size()));
}

// The message is exactly the minimum of 9 bytes: length, command and session. Session 0 is refused
// by IsValid.
int ServerFrame::BuildSessionOnly(int command, int32_t session)
{
    return BuildChecked(command, session, nullptr, 0);
}

// The assembled payload still passes through IsValid, so typed builders obey the same rules as
// ready-made payloads and need not repeat them. Fills must only put texts that TextFits has
// accepted.
template <typename Fill>
int ServerFrame::Compose(int command, int32_t argument, Fill fill)
{
    Clear();
    std::vector<unsigned char> payload;
    int status = Assemble(payload, fill);
    return status != SRV_STATUS_OK ? status : Build(command, argument, payload);
}

int ServerFrame::GetOrgData(int32_t argument, const unsigned char* block, int blockLength)
{
    // The block is the five int32 values that ValidOrgDataRequest reads.
    if (!block || blockLength != 20) return Refuse();
    return Compose(SRV_GET_ORG_DATA, argument, [&](std::vector<unsigned char>& out) {
        // Four characters without a NUL, because the layout has a fixed four-byte field here.
        out.insert(out.end(), {'1', '.', '1', '1'});
        out.insert(out.end(), block, block + blockLength);
        ByteOrder::Append32(&out, -1);
    });
}

// The user id takes the argument slot that holds the session in most other commands, so it must
// not be zero.
int ServerFrame::BuildPassword(int command, int32_t userId, const char* password)
{
    if (!TextFits(password, kPasswordLimit)) return Refuse();
    return Compose(command, userId,
                   [&](std::vector<unsigned char>& out) { PutText(out, password); });
}

int ServerFrame::Logon(int32_t userId, const char* password)
{
    return BuildPassword(SRV_LOGON, userId, password);
}

int ServerFrame::AdminLogon(int32_t userId, const char* password)
{
    return BuildPassword(SRV_ADMIN_LOGON, userId, password);
}

int ServerFrame::ChangePassword(int32_t session, const char* oldPassword, const char* newPassword)
{
    if (!TextFits(oldPassword, kPasswordLimit) || !TextFits(newPassword, kPasswordLimit)) {
        return Refuse();
    }
    // The old password goes first. Both have the same form, so the check would not notice them
    // swapped.
    return Compose(SRV_CHANGE_PASSWORD, session, [&](std::vector<unsigned char>& out) {
        PutText(out, oldPassword);
        PutText(out, newPassword);
    });
}

// The four appended bytes are counted in the length prefix: with the tag "AB" the payload has 3 +
// 1 + 8 + 4 = 16 bytes and the message 5 + 4 + 16 + 4 = 29.
int ServerFrame::GetData(int32_t session, const unsigned char* payload, int length,
                         int32_t appended)
{
    Clear();
    if (!IsValid(SRV_GET_DATA, session, payload, length)) return SRV_STATUS_BAD_ARGUMENT;
    unsigned char tail[4];
    ByteOrder::Write32(tail, appended);
    return Frame(SRV_GET_DATA, session, payload, length, tail, 4);
}

int ServerFrame::BuildTagAndValue(int command, int32_t session, const char* tag, int32_t value)
{
    if (!TextFits(tag, kTagLimit)) return Refuse();
    return Compose(command, session, [&](std::vector<unsigned char>& out) {
        PutText(out, tag);
        ByteOrder::Append32(&out, value);
    });
}

int ServerFrame::Command11(int32_t session, const char* tag, int32_t value)
{
    return BuildTagAndValue(SRV_COMMAND_11, session, tag, value);
}

int ServerFrame::DeleteData(int32_t session, const char* tag, int32_t value)
{
    return BuildTagAndValue(SRV_DELETE_DATA, session, tag, value);
}

// An id of 0 is assembled like any other and then refused by ValidPayload.
int ServerFrame::BuildId(int command, int32_t session, int32_t id)
{
    return Compose(command, session,
                   [&](std::vector<unsigned char>& out) { ByteOrder::Append32(&out, id); });
}

int ServerFrame::DeleteUser(int32_t session, int32_t userId)
{
    return BuildId(SRV_DELETE_USER, session, userId);
}

int ServerFrame::DeleteSection(int32_t session, int32_t sectionId)
{
    return BuildId(SRV_DELETE_SECTION, session, sectionId);
}

// The parent may be 0, as ValidPayload skips over that field.
int ServerFrame::AddSection(int32_t session, const char* name, int32_t parentId)
{
    if (!TextFits(name, kNameLimit)) return Refuse();
    return Compose(SRV_ADD_SECTION, session, [&](std::vector<unsigned char>& out) {
        PutText(out, name);
        ByteOrder::Append32(&out, parentId);
    });
}

int ServerFrame::ChangeSection(int32_t session, int32_t sectionId, const char* name,
                               int32_t parentId, int32_t displayOrder)
{
    if (!TextFits(name, kNameLimit)) return Refuse();
    // The order must stay that of ValidChangeSection, which would otherwise compare the wrong
    // int32 with the section id.
    return Compose(SRV_CHANGE_SECTION, session, [&](std::vector<unsigned char>& out) {
        ByteOrder::Append32(&out, sectionId);
        PutText(out, name);
        ByteOrder::Append32(&out, parentId);
        ByteOrder::Append32(&out, displayOrder);
    });
}
// The payload arrives ready-made here and in the similar builders below; it is copied into bytes_,
// so the caller may free it after the call.
int ServerFrame::Link(int32_t session, const unsigned char* payload, int length)
{
    return BuildChecked(SRV_LINK, session, payload, length);
}

int ServerFrame::AddRecords(int32_t session, const unsigned char* payload, int length)
{
    return BuildChecked(SRV_ADD_RECORDS, session, payload, length);
}

int ServerFrame::ChangeRecords(int32_t session, const unsigned char* payload, int length)
{
    return BuildChecked(SRV_CHANGE_RECORDS, session, payload, length);
}

int ServerFrame::DeleteRecords(int32_t session, const unsigned char* payload, int length)
{
    return BuildChecked(SRV_DELETE_RECORDS, session, payload, length);
}

int ServerFrame::Command10(int32_t session, const unsigned char* payload, int length)
{
    return BuildChecked(SRV_COMMAND_10, session, payload, length);
}

int ServerFrame::AddUser(int32_t session, const unsigned char* payload, int length)
{
    return BuildChecked(SRV_ADD_USER, session, payload, length);
}

int ServerFrame::ChangeUser(int32_t session, const unsigned char* payload, int length)
{
    return BuildChecked(SRV_CHANGE_USER, session, payload, length);
}

int ServerFrame::SetAuthorities(int32_t session, const unsigned char* block, int length)
{
    return BuildChecked(SRV_SET_AUTHORITIES, session, block, length);
}

int ServerFrame::Logoff(int32_t session)
{
    return BuildSessionOnly(SRV_LOGOFF, session);
}
int ServerFrame::Cleanup(int32_t session)
{
    return BuildSessionOnly(SRV_CLEANUP, session);
}
int ServerFrame::AdminLogoff(int32_t session)
{
    return BuildSessionOnly(SRV_ADMIN_LOGOFF, session);
}
int ServerFrame::GetUpdateTable(int32_t session)
{
    return BuildSessionOnly(SRV_GET_UPDATE_TABLE, session);
}
int ServerFrame::LogoffAll(int32_t session)
{
    return BuildSessionOnly(SRV_LOGOFF_ALL, session);
}
int ServerFrame::GetLogonUsers(int32_t session)
{
    return BuildSessionOnly(SRV_GET_LOGON_USERS, session);
}
