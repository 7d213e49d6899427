#pragma once
// The organisation of the chart's program tests, written into a program folder's data folder
// as the host keeps it (SECTION10, USER10, RELATION10, AUTHOR10; the folder's LOGON stays):
//   10 チャート商事 ─┬─ 100 営業部: users of all five levels
//                    ├─ 101 開発部 ─ 111 ─ 112 ─ 113 ─ 114 ─ 115 ─ 116 (116 at depth 8)
//                    └─ 200 大部屋: 1,000 users 11000-11999 of one display order
// 佐々木美咲 (10002, level 3, "user02") is the viewer the folder offers; 伊藤直子 (10004) is her
// secretary, and she serves 高橋大輔 (10003, level 1) as his. With the default matrix she may see
// 10001 and 10004, read 10005 (level 2), and not see 中村由美 (10006, level 1).

#include "host/data/OrgFileFormat.h"
#include "support/ProgramFolder.h"

#include <cstring>
#include <memory>
#include <string>

namespace ChartTestOrg {

const DWORD kViewer = 10002;
const char kPassword[] = "user02";
const int32_t kSecretary = 10004;
const int32_t kServed = 10003;
const int32_t kHidden = 10006;
const int32_t kBigSection = 200;
const int32_t kDeepest = 116;

inline void Section(std::string& out, int32_t id, const char* name, uint32_t order)
{
    SectionRecord section{};
    section.id = id;
    std::strcpy(section.name, name);
    section.displayOrder = order;
    OrgFileFormat::AppendSection(out, section);
}

inline void User(std::string& users, std::string& relations, int32_t id, const char* name,
                 const char* password, int32_t level, int32_t flag, int32_t section, uint32_t order)
{
    auto user = std::make_unique<UserRecord>();
    std::memset(user.get(), 0, sizeof(UserRecord));
    user->id = id;
    std::strcpy(user->name, name);
    std::strcpy(user->password, password);
    user->level = level;
    user->flag = flag;
    user->displayOrder = order;
    OrgFileFormat::AppendUser(users, *user, true);
    OrgFileFormat::AppendRelation(relations, RelationRecord{section, id, 0, 0});
}

inline void WriteTo(const ProgramFolder& folder)
{
    std::string sections, users, relations;
    Section(sections, 10, "チャート商事", 10);
    Section(sections, 100, "営業部", 10);
    Section(sections, 101, "開発部", 11);
    for (int32_t id = 111; id <= kDeepest; ++id) {
        Section(sections, id, ("第" + std::to_string(id - 109) + "階層").c_str(), 10);
    }
    Section(sections, kBigSection, "大部屋", 12);

    OrgFileFormat::AppendRelation(relations, RelationRecord{10, 100, 0, 0});
    User(users, relations, 10001, "山本健一", "admin01", 5, 1, 100, 10);
    User(users, relations, 10002, "佐々木美咲", kPassword, 3, 0, 100, 11);
    User(users, relations, 10003, "高橋大輔", "user03", 1, 0, 100, 12);
    User(users, relations, 10004, "伊藤直子", "user04", 4, 0, 100, 13);
    User(users, relations, 10005, "渡辺翔太", "user05", 2, 0, 100, 14);
    User(users, relations, 10006, "中村由美", "user06", 1, 0, 100, 15);
    OrgFileFormat::AppendRelation(relations, RelationRecord{10, 101, 0, 0});
    int32_t parent = 101;
    for (int32_t id = 111; id <= kDeepest; ++id) {
        OrgFileFormat::AppendRelation(relations, RelationRecord{parent, id, 0, 0});
        parent = id;
    }
    OrgFileFormat::AppendRelation(relations, RelationRecord{10, kBigSection, 0, 0});
    for (int32_t id = 11000; id < 12000; ++id) {
        User(users, relations, id, ("社員" + std::to_string(id)).c_str(), "pw", 1 + id % 5, 0,
             kBigSection, 10);
    }
    OrgFileFormat::AppendRelation(relations, RelationRecord{10002, kSecretary, 1, 0});
    OrgFileFormat::AppendRelation(relations, RelationRecord{kServed, 10002, 1, 0});
    folder.WriteFile("Data\\SECTION10", sections);
    folder.WriteFile("Data\\USER10", users);
    folder.WriteFile("Data\\RELATION10", relations);
    folder.WriteFile("Data\\AUTHOR10",
                     std::string("\3\3\3\3\3\1\3\3\3\3\0\1\3\3\3\0\0\1\3\3\0\0\0\1\3", 25));
}

}  // namespace ChartTestOrg
