#pragma once
// What the activity model's native tests share: the host's main window as far as the model
// sends it selection messages and notices, and an organisation answered by the host's real
// dispatcher over the organisation of host/data/OrgFixture.h, in which single answers can be
// replaced by what the organisation database would refuse (odd levels, names without a NUL).
//   10 本社 ─┬─ 100 営業部: users 10000 (level 5), 10001 (3, secretary of 10000), 10002 (2)
//            └─ 101 開発部 ─┬─ 102 第一課: user 10003 (1)
//                           └─ 103 第二課: user 10004 (4)
//   and user 10005 (2), deleted (in section 90).

#include "foundation/DataRequest.h"
#include "foundation/protocol/ActivityChangeNotice.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFixture.h"
#include "plugins/shared/orgselect/OrgCommandSender.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/ActivityCollection.h"
#include "plugins/activity/model/ActivityKey.h"
#include "plugins/activity/model/ActivityRecordCodec.h"
#include "plugins/activity/model/ActivityStoreLink.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostMessageSender.h"
#include "plugins/shared/usersettings/UserSettings.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

// The host's main window: the selection of the organisation pane, and what the model told it.
class RecordingHost : public HostMessageSender {
public:
    struct Notice {
        int16_t state;
        ActivityKey key;
        uint32_t background;
        uint32_t text;
        std::string title;
        std::string details;
    };

    intptr_t selectionCount = 0;
    std::vector<int32_t> selection;
    std::vector<std::vector<int32_t>> shown;  // each UM_SELECT_ENTRIES block: mode, count, ids
    std::vector<Notice> notices;
    std::vector<unsigned int> messages;

    intptr_t Send(unsigned int message, uintptr_t, intptr_t lParam) override
    {
        messages.push_back(message);
        switch (message) {
        case MainWindowMessage::UM_GET_SELECTION_COUNT: return selectionCount;
        case MainWindowMessage::UM_COPY_SELECTION:
            std::memcpy(reinterpret_cast<int32_t*>(lParam), selection.data(),
                        selection.size() * sizeof(int32_t));
            return 1;
        case MainWindowMessage::UM_SELECT_ENTRIES: {
            const int32_t* block = reinterpret_cast<const int32_t*>(lParam);
            shown.emplace_back(block, block + 2 + block[1]);
            return 1;
        }
        case MainWindowMessage::UM_ACTIVITY_CHANGED: {
            const auto* notice = reinterpret_cast<const ActivityChangeNotice*>(lParam);
            Notice kept{notice->state,  {}, notice->background, notice->text, notice->title,
                        notice->details};
            std::memcpy(kept.key.bytes, notice->key, sizeof notice->key);
            notices.push_back(kept);
            return 0;
        }
        default: return 0;
        }
    }
};

// The host's organisation answers, counted.
class TestOrganisation : public OrgCommandSender {
public:
    // Row = viewer level, column = target level: 3 on and above the diagonal, 1 just below.
    static constexpr const char kAuthorities[] =
        "\3\3\3\3\3\1\3\3\3\3\0\1\3\3\3\0\0\1\3\3\0\0\0\1\3";

    TestOrganisation()
    {
        PutOrganisation(files_, kOrgSections,
                        (std::string(kOrgUsers) + "10005,削除済,,2,0,0,,,,,,13\r\n").c_str(),
                        (std::string(kOrgRelations) + "90,10005,0\r\n").c_str());
        files_.Put(OrgPath("AUTHOR10"), std::string(kAuthorities, 25));
        data_.Init("data", 1);
    }

    // Replaced answers: a user's stored level, and the 32 bytes the host writes as a name.
    std::map<int32_t, int32_t> levels;
    std::map<int32_t, std::string> names;
    int sent = 0;

    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        ++sent;
        const intptr_t answer = DispatchOrgCommand(data_, code, block);
        if (code == ORG_GET_USER_INFO && levels.count(block->id))
            static_cast<UserInfo*>(block->text)->level = levels[block->id];
        if ((code == ORG_GET_USER_NAME || code == ORG_GET_SECTION_NAME) && names.count(block->id)) {
            std::memcpy(block->text, names[block->id].data(), 32);
            return 1;
        }
        return answer;
    }

    OrgData& Data() { return data_; }

private:
    OrgMemoryFiles files_;
    OrgData data_{files_};
};

// An activity of requester for worker stored on another PC (through link) at time now; its key.
inline ActivityKey StoreActivityElsewhere(DataServiceLink* link, int64_t now, int32_t requester,
                                          int32_t worker, const char* title, int32_t start = 0)
{
    ActivityFields fields;
    fields.lastUpdate = static_cast<int32_t>(now);
    fields.updatedBy = requester;
    fields.requester = requester;
    fields.worker = worker;
    fields.field5 = requester;
    fields.title = title;
    fields.start = start;
    int32_t key[3] = {};
    if (ActivityRecordCodec(link).AddRecord("activity0100", fields, key) != 0) return ActivityKey();
    return ActivityKey::FromWords(key[0], key[1], key[2]);
}

// The activities of owner as the data folder holds them, read through link (a PC of the
// reader's own) by a store link and a collection of their own.
inline std::vector<ActivityItem> StoredActivities(DataServiceLink& link, OrgCommandSender& org,
                                                  int32_t owner)
{
    RecordingHost host;
    OrgQueryProxy proxy(org);
    SystemActivityClock clock;
    ActivityStoreLink store(link, host, proxy, clock, 0x00010000);
    ActivityCollection collection(clock, proxy, host, owner);
    store.Load(&collection, kQueryAllRecords, owner, nullptr, nullptr, 0);
    store.Release(owner);
    std::vector<ActivityItem> items;
    for (int i = 0; i < collection.ItemCount(); ++i) items.push_back(*collection.ItemAt(i));
    return items;
}

// An entry of user's activity settings as int32s; {-999} when it is absent.
inline std::vector<int32_t> StoredSettingsEntry(DataServiceLink& link, int32_t user,
                                                const char* key)
{
    UserSettings settings(link, 3, "Mirrel", user, 0x00010000);
    settings.Load();
    uint32_t length = 0;
    if (settings.Get(key, &length, nullptr) != 1) return {-999};
    std::vector<int32_t> values(length / 4 + 1);
    settings.Get(key, &length, values.data());
    values.resize(length / 4);
    settings.Save();
    return values;
}
