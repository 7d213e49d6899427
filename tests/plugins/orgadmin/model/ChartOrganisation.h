#pragma once
// The organisation of the chart's tests: the fixture organisation (tests/host/data/OrgFixture.h)
// with an empty section 104 under the root and a deleted user 10005, answered by the host's
// real dispatcher, which can also hand out levels the database would not load (0, 6).

#include <map>
#include <string>

#include "host/data/OrgFixture.h"
#include "plugins/shared/orgselect/FakeOrganisation.h"

inline const std::string kChartSections = std::string(kOrgSections) + "104,空課,12\r\n";
inline const std::string kChartUsers = std::string(kOrgUsers) + "10005,木村五郎,,3,0,0,,,,,,13\r\n";
inline const std::string kChartRelations =
    std::string(kOrgRelations) + "10,104,0\r\n90,10005,0\r\n";
// The host's own matrix: level 1 may change everyone, level 5 only level 5 and read level 4.
inline const std::string kHostMatrix("\3\3\3\3\3\1\3\3\3\3\0\1\3\3\3\0\0\1\3\3\0\0\0\1\3", 25);

class LevelSender : public DispatchingSender {
public:
    using DispatchingSender::DispatchingSender;
    std::map<int32_t, int32_t> levels;
    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        const intptr_t answer = DispatchingSender::Send(code, block);
        if (code == ORG_GET_USER_INFO && block->text != nullptr && levels.count(block->id) != 0) {
            static_cast<UserInfo*>(block->text)->level = levels[block->id];
        }
        return answer;
    }
};

class ChartOrganisation {
public:
    explicit ChartOrganisation(const std::string& matrix = kHostMatrix)
    {
        PutOrganisation(files, kChartSections.c_str(), kChartUsers.c_str(),
                        kChartRelations.c_str());
        files.Put(OrgPath("AUTHOR10"), matrix);
        loaded = data.Init("data", 1);
    }
    OrgMemoryFiles files;
    OrgData data{files};
    LevelSender sender{data};
    int loaded = 0;
};
