// Stores a list of appointments and activities into a data folder through the host's data
// service and the schedule's and the activity plug-in's record codecs, and sets one user's
// view. Each line of the list is TAB-separated:
//   view      USER SCALE BEGIN_HOUR PICK...
//   item      USER START END COLOUR PRIVATE RESULT_START RESULT_END TEXT
//   activity  REQUESTER WORKER START END COMPLETED IMPORTANT TITLE DETAILS [SECTION NAME]
//   message   SENDER RECEIVER SENT URGENT SECRET TEXT [ANSWERED ANSWER ANSWER_TEXT]
// with times "YYYY-MM-DD HH:MM" (local), the colour in hexadecimal, PRIVATE, COMPLETED,
// IMPORTANT and SECRET 1 or 0, URGENT 0, 1 or 2 (notice shown), ANSWER 1 (the first fixed
// answer) or 0 (the second), "-" for no result time or no end, texts in the system code page
// with "\r\n" for a line break in an appointment or a message, and SECTION and NAME those of a
// requester typed in by hand (empty for one of the organisation).
//   StoreDemoWeek.exe DATA_FOLDER LIST
#include "foundation/protocol/DataItemName.h"
#include "host/data/DataService.h"
#include "plugins/activity/model/ActivityRecordCodec.h"
#include "plugins/messages/model/MessageEntry.h"
#include "plugins/messages/model/MessageEntryRecord.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "tools/localdata/LocalDataSender.h"
#include "plugins/schedule/model/AppointmentCodec.h"
#include "plugins/schedule/model/AppointmentStore.h"
#include "foundation/LocalTime.h"
#include "foundation/ShiftJisCut.h"
#include "plugins/shared/usersettings/UserSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int32_t kNoSessionSlot = 0;

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) fields.push_back(field);
    return fields;
}

// "YYYY-MM-DD HH:MM" as a local time; 0 for "-", -1 when it is no time.
int32_t TimeOf(const std::string& text)
{
    if (text == "-") return 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d", &year, &month, &day, &hour, &minute) != 5)
        return -1;
    return LocalTime::Make(year, month, day, hour, minute, 0);
}

// The text with each "\r\n" made a line break; double-byte characters are stepped over
// whole, since their second byte may be a backslash.
std::string Unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (ShiftJisCut::IsLeadByte(byte) && i + 1 < text.size()) {
            out += text.substr(i, 2);
            ++i;
        } else if (text.compare(i, 4, "\\r\\n") == 0) {
            out += "\r\n";
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

int StoreItem(DataServiceLink& link, const std::string& tag, const std::vector<std::string>& f)
{
    if (f.size() != 9) return 0;
    const int32_t user = std::atoi(f[1].c_str());
    AppointmentRecord record = {};
    record.start = TimeOf(f[2]);
    record.end = TimeOf(f[3]);
    record.resultStart = TimeOf(f[6]);
    record.resultEnd = TimeOf(f[7]);
    if (record.start <= 0 || record.end <= 0 || record.resultStart < 0 || record.resultEnd < 0)
        return 0;
    const uint32_t colour = static_cast<uint32_t>(std::strtoul(f[4].c_str(), nullptr, 16));
    record.stamp = record.start;
    const std::string text = Unescaped(f[8]);
    if (f[5] == "1") {
        // A private item: white, its real colour in the header before its text.
        record.colour = kFrozenColour;
        record.text[1] = '\t';
        std::memcpy(record.text + 4, &colour, 4);
        std::strncpy(record.text + kPrivateHeaderSize, text.c_str(),
                     kAppointmentTextMax - kPrivateHeaderSize);
    } else {
        record.colour = colour;
        std::strncpy(record.text, text.c_str(), kAppointmentTextMax);
    }
    record.dayKey = AppointmentStore::DayKeyOf(record);
    const std::vector<uint8_t> block = AppointmentCodec::Encode(tag.c_str(), user, user, record);
    DataRequest request(kRecordKindSchedule, tag.c_str(), user);
    request.AddBlock(block.data(), static_cast<unsigned>(block.size() - 4));
    return link.Store(&request) == 0 ? 1 : 0;
}

int StoreActivity(DataServiceLink& link, std::vector<std::string> f)
{
    f.resize(11);  // a line ends at its last text: the typed-in names may be missing
    ActivityFields fields;
    fields.requester = std::atoi(f[1].c_str());
    fields.worker = std::atoi(f[2].c_str());
    fields.start = TimeOf(f[3]);
    fields.end = f[4] == "-" ? -1 : TimeOf(f[4]);
    if (fields.requester <= 0 || fields.worker <= 0 || fields.start <= 0 || fields.end == 0)
        return 0;
    fields.completed = static_cast<int16_t>(std::atoi(f[5].c_str()));
    fields.important = static_cast<int16_t>(std::atoi(f[6].c_str()));
    fields.title = f[7].c_str();
    fields.details = f[8].c_str();
    fields.requesterSection = f[9].c_str();
    fields.requesterUser = f[10].c_str();
    fields.lastUpdate = static_cast<int32_t>(std::time(nullptr));
    fields.updatedBy = fields.requester;
    fields.field5 = fields.requester;
    int32_t key[3] = {};
    const std::string kindName = DataItemName::Build("activity");
    return ActivityRecordCodec(&link).AddRecord(kindName.c_str(), fields, key) == 0 ? 1 : 0;
}

// One part of a message record added to the sender's message item; the keys it got.
int AddMessagePart(DataServiceLink& link, const MessageRecord& record, int part, int32_t* key)
{
    const std::string tag = DataItemName::Build("message", 1, 0);
    MessageEntry entry;
    std::vector<uint8_t> bytes;
    if (MessageEntryRecord::ToEntry(record, part, 0, &entry) != 1 ||
        MessageEntryFormat::Encode(entry, tag.c_str(), &bytes) != 1)
        return 0;
    DataRequest request(kRecordKindMessage, tag.c_str(), record.GetSenderId());
    request.SetKeys(record.GetSenderId(), 0, 0, 0);
    request.AddBlock(bytes.data(), static_cast<unsigned>(bytes.size()));
    const bool stored =
        link.Store(&request) == 0 &&
        MessageEntryFormat::Decode(request.GetBlock(0),
                                   static_cast<int32_t>(request.GetBlockLength(0)), &entry) == 1;
    for (int i = 0; i < 3; ++i) key[i] = entry.key[i];
    request.Clear();
    return stored ? 1 : 0;
}

int StoreMessage(DataServiceLink& link, std::vector<std::string> f, int32_t tick)
{
    if (f.size() != 7 && f.size() != 10) return 0;
    MessageRecord record;
    const int32_t sent = TimeOf(f[3]);
    if (sent <= 0 || !record.SetSenderId(std::atoi(f[1].c_str())) ||
        !record.SetReceiverId(std::atoi(f[2].c_str())))
        return 0;
    record.SetSentTime(TimeValue(sent));
    record.SetWriteTime(TimeValue(sent));
    record.SetSendTick(tick);
    record.SetUrgent(static_cast<int16_t>(std::atoi(f[4].c_str())));
    record.SetKind(static_cast<int16_t>(f[5] == "1" ? 1 : 0));
    record.SetValidity(0);
    record.SetText(Unescaped(f[6]).c_str());
    record.SetSubject("");
    int32_t key[3] = {};
    if (!AddMessagePart(link, record, MessageStore::kMessagePart, key)) return 0;
    if (f.size() == 7) return 1;
    const int32_t answered = TimeOf(f[7]);
    if (answered <= 0) return 0;
    record.SetMessageKey1(key[0]);
    record.SetMessageKey2(key[1]);
    record.SetMessageKey3(key[2]);
    record.SetReplyTime(TimeValue(answered));
    record.SetAnswer(std::atoi(f[8].c_str()));
    record.SetAnsweredBy(record.GetReceiverId());
    record.SetReplyText(Unescaped(f[9]).c_str());
    record.SetReplySubject("");
    return AddMessagePart(link, record, MessageStore::kAnswerPart, key);
}

int SetView(DataServiceLink& link, const std::vector<std::string>& f)
{
    if (f.size() < 5) return 0;
    const int32_t user = std::atoi(f[1].c_str());
    const int32_t scale = std::atoi(f[2].c_str());
    const int32_t begin = LocalTime::Make(2000, 1, 1, std::atoi(f[3].c_str()), 0, 0);
    std::vector<int32_t> picks;
    for (size_t i = 4; i < f.size(); ++i) picks.push_back(std::atoi(f[i].c_str()));
    UserSettings settings(link, 1, "Dravik", user, 0x00010000);
    settings.Load();
    settings.Set("SectionData", static_cast<int32_t>(picks.size() * 4), picks.data());
    settings.Set("ViewMode", 4, &scale);
    settings.Set("BeginTime", 4, &begin);
    return settings.Save() == 1 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: StoreDemoWeek DATA_FOLDER LIST\n");
        return 2;
    }
    std::ifstream list(argv[2], std::ios::binary);
    if (!list) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    // The keys of a PC that starts now, in a slot that no logon session holds (theirs count
    // from 1): an earlier run's records and a running program's keep keys of their own.
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    DataService service(10001, kNoSessionSlot, argv[1],
                        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min, local.tm_sec});
    LocalDataSender sender(service);
    DataServiceLink link(sender);
    const std::string tag = DataItemName::Build("Schedule");
    int stored = 0;
    std::string line;
    while (std::getline(list, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> f = Fields(line);
        if (f.empty()) continue;
        const int done = f[0] == "item"       ? StoreItem(link, tag, f)
                         : f[0] == "activity" ? StoreActivity(link, f)
                         : f[0] == "message"  ? StoreMessage(link, f, stored)
                                              : SetView(link, f);
        if (!done) {
            std::fprintf(stderr, "not stored: %s\n", line.c_str());
            return 1;
        }
        stored += f[0] == "view" ? 0 : 1;
    }
    std::printf("%d demo records stored\n", stored);
    return 0;
}
