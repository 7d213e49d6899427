#pragma once
// Shared by the tests that run Dravik.DLL in the real program.
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/ProgramFolder.h"
#include "support/ServiceDataSender.h"

#include <cstdint>
#include <string>

// The settings item of the demo user in a data folder, read and written with the schedule's
// own class.
struct SettingsItem {
    explicit SettingsItem(const std::string& dataPath)
        : reader(DemoLogon::kUserId, 9, dataPath), link(reader)
    {
        settings.Load();
    }
    int Int(const char* key)
    {
        int32_t value = -1;
        uint32_t length = sizeof value;
        settings.Get(key, &length, &value);
        return value;
    }
    ServiceDataSender reader;
    DataServiceLink link;
    UserSettings settings{link, 1, "Dravik", DemoLogon::kUserId, 0x00010000};
};
