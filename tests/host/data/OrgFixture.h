/*
 * Holds one small, consistent organisation as file contents and puts it into in-memory files. A
 * test can replace the text of a single file and keep the other two.
 */
#pragma once
// A small organisation in the shared-folder files:
//   10 本社 ─┬─ 100 営業部: users 10000 (secretary link to 10001), 10001, 10002
//            └─ 101 開発部 ─┬─ 102 第一課: user 10003
//                           └─ 103 第二課: user 10004

#include <string>

#include "OrgMemoryFiles.h"
#include "host/data/OrgData.h"

inline const char kOrgSections[] =
    "10,本社,10\r\n100,営業部,10\r\n101,開発部,11\r\n102,第一課,10\r\n103,第二課,11\r\n";
inline const char kOrgUsers[] =
    "10000,山田太郎,,5,1,0,,,,,,10\r\n"
    "10001,佐藤花子,,3,0,0,,,,,,11\r\n"
    "10002,鈴木一郎,,2,0,0,,,,,,12\r\n"
    "10003,高橋次郎,,1,0,0,,,,,,10\r\n"
    "10004,田中三郎,,4,0,0,,,,,,10\r\n";
// Each line is parent, child, kind: kind 0 places a section or user under a section, kind 1 links
// two users.
inline const char kOrgRelations[] =
    "10,100,0\r\n10,101,0\r\n101,102,0\r\n101,103,0\r\n"
    "100,10000,0\r\n100,10001,0\r\n100,10002,0\r\n102,10003,0\r\n103,10004,0\r\n"
    "10000,10001,1\r\n";

// The separator follows the platform because OrgMemoryFiles finds a file by its exact path string.
inline std::string OrgPath(const char* name)
{
#ifdef _WIN32
    return std::string("data\\") + name;
#else
    return std::string("data/") + name;
#endif
}

inline void PutOrganisation(OrgMemoryFiles& files, const char* sections = kOrgSections,
                            const char* users = kOrgUsers, const char* relations = kOrgRelations)
{
    files.Put(OrgPath("SECTION10"), sections);
    files.Put(OrgPath("USER10"), users);
    files.Put(OrgPath("RELATION10"), relations);
}
