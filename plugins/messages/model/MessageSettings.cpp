/*
 * Moves the message window's options between a MessageSettings struct and the named values of a
 * UserSettings item. Read takes a default for each missing key and brings nearly every number into
 * its range; Write stores the fields unchecked, so ranges are enforced on reading only.
 * WriteMailPart runs both, laying this object's mail fields over a freshly read struct. Numbers
 * travel as four bytes through ByteOrder, and the password is inverted in both directions.
 */
#include "plugins/messages/model/MessageSettings.h"

#include "foundation/ByteOrder.h"
#include "foundation/RecordKind.h"
#include "foundation/ShiftJisCut.h"
#include "plugins/shared/usersettings/UserSettings.h"

namespace {

struct Range {
    int32_t lowest;
    int32_t highest;
};

const Range kRowHeight = {2, 6};
const Range kReloadTime = {10, 7200};
// A column weight below 1 is refused by the header, so the column would be missing.
const Range kColumnWidth = {1, 32767};
const Range kDisplayDays = {0, 31};
const Range kSortState = {0, 7};
const Range kDispatch = {1, 99};
const Range kDeleteTerm = {0, 10};

// Get reports the value's length in size, so a value of another length, say 2 bytes, counts as
// missing and yields the fallback instead of a half-filled number.
int32_t ReadInt(const UserSettings& settings, const char* name, int32_t fallback)
{
    uint8_t bytes[4] = {};
    uint32_t size = sizeof bytes;
    if (settings.Get(name, &size, bytes) != 1 || size != 4) return fallback;
    return ByteOrder::ReadI32(bytes);
}

// The fallback passes through the same clamp as a stored value. With kReloadTime a stored 5
// becomes 10 and 9000 becomes 7200.
int32_t ReadClamped(const UserSettings& settings, const char* name, int32_t fallback, Range range)
{
    const int32_t value = ReadInt(settings, name, fallback);
    return value < range.lowest ? range.lowest : value > range.highest ? range.highest : value;
}

// Two calls are needed: the first, with a null buffer, yields the length, the second fills a
// string of that size. When Get answers 1 with length 0 the result is an empty text, not the
// fallback.
std::string ReadText(const UserSettings& settings, const char* name, const std::string& fallback)
{
    uint32_t size = 0;
    if (settings.Get(name, &size, nullptr) != 1) return fallback;
    std::string text(static_cast<size_t>(size), '\0');
    settings.Get(name, &size, &text[0]);
    // Texts are used up to their first NUL, as the window shows them.
    return text.substr(0, text.find('\0'));
}

// The limit is 15 bytes. A Shift-JIS character can take two bytes, so one that would straddle the
// limit is dropped whole, not split.
std::string CutAnswer(const std::string& text)
{
    return text.substr(
        0, ShiftJisCut::WholeLength(text.c_str(), MessageSettings::kAnswerTextSize - 1));
}

void WriteInt(UserSettings* settings, const char* name, int32_t value)
{
    uint8_t bytes[4];
    ByteOrder::Write32(bytes, value);
    settings->Set(name, 4, bytes);
}

// Only the text's own bytes are stored, without a closing NUL; ReadText accepts both forms.
void WriteText(UserSettings* settings, const char* name, const std::string& text)
{
    settings->Set(name, static_cast<int32_t>(text.size()), text.data());
}

}  // namespace

const char* const MessageSettings::kColumnKeys[kColumnCount] = {"SendTime", "SendName", "ReplyTime",
                                                                "ReplyName"};

std::string InvertPassword(const std::string& text)
{
    std::string inverted = text;
    // Inverting twice restores the byte: 0x41 becomes 0xBE and then 0x41 again.
    for (char& byte : inverted) byte = static_cast<char>(~static_cast<unsigned char>(byte));
    return inverted;
}

UserSettings MessageSettings::Item(DataServiceLink& link, int32_t owner, uint32_t hostVersion)
{
    return UserSettings(link, kRecordKindMessage, "Quelm", owner, hostVersion,
                        UserSettings::Saving::kOnRequest);
}

void MessageSettings::Read(const UserSettings& settings, const char* defaultGoodText,
                           const char* defaultBadText)
{
    // Fallbacks come from a fresh struct, not from this object, so reading into a used one carries
    // no earlier value over for a missing key.
    const MessageSettings defaults;
    rowHeight = ReadClamped(settings, "RowHeight", defaults.rowHeight, kRowHeight);
    reloadTime = ReadClamped(settings, "ReloadTime", defaults.reloadTime, kReloadTime);
    for (int i = 0; i < kColumnCount; ++i)
        columnWidths[i] =
            ReadClamped(settings, kColumnKeys[i], defaults.columnWidths[i], kColumnWidth);
    displayDays = ReadClamped(settings, "DisplayDays", defaults.displayDays, kDisplayDays);
    sortState = ReadClamped(settings, "SortState", defaults.sortState, kSortState);
    dispatch = ReadClamped(settings, "Dispatch", defaults.dispatch, kDispatch);
    addressBook = ReadInt(settings, "AddressBook", defaults.addressBook);
    deleteTerm = ReadClamped(settings, "DeleteTerm", defaults.deleteTerm, kDeleteTerm);
    goodText = CutAnswer(ReadText(settings, "GoodText", defaultGoodText ? defaultGoodText : ""));
    badText = CutAnswer(ReadText(settings, "BadText", defaultBadText ? defaultBadText : ""));
    // The stored bytes are inverted; a stored NUL (an inverted 0xFF) ends the password.
    password = InvertPassword(ReadText(settings, "Password", InvertPassword("")));
    password = password.substr(0, password.find('\0'));
    sign = ReadText(settings, "Sign", "");
    organization.clear();
    uint32_t size = 0;
    if (settings.Get("Organization", &size, nullptr) == 1 && size >= 4) {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        settings.Get("Organization", &size, bytes.data());
        // Only whole groups of four bytes are read: 10 bytes give two ids and the last two are
        // ignored.
        for (uint32_t at = 0; at + 4 <= size; at += 4)
            organization.push_back(ByteOrder::ReadI32(bytes.data() + at));
    }
}

void MessageSettings::WriteMailPart(UserSettings* settings, const char* defaultGoodText,
                                    const char* defaultBadText) const
{
    // The item is loaded first because Write stores the window's keys too; written directly, this
    // object's own widths, row height and the like would replace the stored ones.
    MessageSettings stored;
    stored.Read(*settings, defaultGoodText, defaultBadText);
    stored.dispatch = dispatch;
    stored.goodText = goodText;
    stored.badText = badText;
    stored.password = password;
    stored.sign = sign;
    stored.Write(settings);
}

void MessageSettings::Write(UserSettings* settings) const
{
    WriteInt(settings, "RowHeight", rowHeight);
    for (int i = 0; i < kColumnCount; ++i) WriteInt(settings, kColumnKeys[i], columnWidths[i]);
    WriteInt(settings, "DisplayDays", displayDays);
    WriteInt(settings, "SortState", sortState);
    WriteInt(settings, "AddressBook", addressBook);
    WriteInt(settings, "DeleteTerm", deleteTerm);
    WriteInt(settings, "Dispatch", dispatch);
    WriteText(settings, "GoodText", goodText);
    WriteText(settings, "BadText", badText);
    WriteText(settings, "Password", InvertPassword(password));
    WriteText(settings, "Sign", sign);
    std::vector<uint8_t> ids;
    for (int32_t id : organization) ByteOrder::Append32(&ids, id);
    // An empty selection is kept as an empty value.
    const uint8_t none = 0;
    settings->Set("Organization", static_cast<int32_t>(ids.size()),
                  ids.empty() ? &none : ids.data());
}
