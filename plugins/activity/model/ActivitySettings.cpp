/*
 * Turns the activity list's entries in a settings item into plain values and back. Reading asks
 * for an entry's length first and its data second, and puts defaults in place of numbers that are
 * absent or have the wrong size. Writing comes in two halves, so that the caller can put other
 * entries between them.
 */
#include "plugins/activity/model/ActivitySettings.h"

#include "foundation/ByteOrder.h"
#include "plugins/shared/usersettings/UserSettings.h"

namespace {

const char kLineHeight[] = "LINEHEIGHT";
const char kFilterDay[] = "FILTERDAY";
const char kSelection[] = "SELECTSYS";
const char kLabels[] = "LABELWND";

// The entry's int32 when it is there with exactly 4 bytes.
bool ReadInt32(const UserSettings& settings, const char* key, int32_t* value)
{
    // The length is checked before anything is copied, so a longer entry never reaches the 4-byte
    // buffer.
    uint32_t length = 0;
    if (settings.Get(key, &length, nullptr) != 1 || length != sizeof *value) return false;
    uint8_t stored[4] = {};
    length = sizeof stored;
    if (settings.Get(key, &length, stored) != 1) return false;
    *value = ByteOrder::ReadI32(stored);
    return true;
}

// The entry's data; false when it is absent.
bool ReadBytes(const UserSettings& settings, const char* key, std::vector<uint8_t>* data)
{
    uint32_t length = 0;
    if (settings.Get(key, &length, nullptr) != 1) return false;
    data->assign(length, 0);
    // An entry without data is a success with an empty vector, which lets Read tell an emptied
    // selection from an absent one.
    return length == 0 || settings.Get(key, &length, data->data()) == 1;
}

void WriteInt32(UserSettings* settings, const char* key, int32_t value)
{
    uint8_t bytes[4];
    ByteOrder::Write32(bytes, static_cast<uint32_t>(value));
    settings->Set(key, sizeof bytes, bytes);
}

void WriteBytes(UserSettings* settings, const char* key, const std::vector<uint8_t>& data)
{
    // data() of an empty vector may be null, so a real address goes with the length 0.
    static const uint8_t kNothing = 0;
    settings->Set(key, static_cast<int32_t>(data.size()), data.empty() ? &kNothing : data.data());
}

}  // namespace

void ActivitySettings::Read(const UserSettings& settings, int32_t user)
{
    int32_t stored = 0;
    // A stored 5 is kept; 0 or 6 gives 3.
    lines =
        ReadInt32(settings, kLineHeight, &stored) && stored >= kFewestLines && stored <= kMostLines
            ? stored
            : kDefaultLines;
    // No range applies here: a negative number is taken as stored.
    filterDay = ReadInt32(settings, kFilterDay, &stored) ? stored : kDefaultFilterDay;
    std::vector<uint8_t> bytes;
    selection.clear();
    if (!ReadBytes(settings, kSelection, &bytes)) {
        selection.push_back(user);
    } else {
        // Whole ids only: a trailing part of one is no id.
        for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
            // Ten bytes give the ids at 0 and 4; the last two bytes are skipped.
            selection.push_back(ByteOrder::ReadI32(&bytes[at]));
        }
    }
    labels.clear();
    // The answer is not needed: an absent entry leaves the labels empty, as cleared above.
    ReadBytes(settings, kLabels, &labels);
}

void ActivitySettings::WriteListEntries(UserSettings* settings) const
{
    WriteInt32(settings, kLineHeight, lines);
    WriteInt32(settings, kFilterDay, filterDay);
}

void ActivitySettings::WriteSelection(UserSettings* settings) const
{
    std::vector<uint8_t> bytes;
    for (int32_t id : selection) ByteOrder::Append32(&bytes, static_cast<uint32_t>(id));
    WriteBytes(settings, kSelection, bytes);
    WriteBytes(settings, kLabels, labels);
}
