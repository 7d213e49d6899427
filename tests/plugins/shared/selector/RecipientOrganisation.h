#pragma once
// The organisation the recipient selector's tests pick from, in the host's organisation files
// (held in memory), and the favourites lists its user keeps:
//   10 本社 ┬ 200 開発部: 10031 ─ 210 第一課: 10041, 10042
//           └ 100 営業部: 10001, 10002, 10003 ┬ 110 東京課: 10011, 10012 (equal orders)
//                                             └ 120 大阪課: 10021
//   list 1: a section and its own user; list 2: users, one no longer in the organisation;
//   list 3: a section and a user elsewhere.

#include "host/data/OrgFixture.h"
#include "plugins/shared/favourites/FavouriteLists.h"

inline const char kRecipientSections[] =
    "10,本社,10\r\n100,営業部,20\r\n110,東京課,10\r\n120,大阪課,20\r\n200,開発部,10\r\n"
    "210,第一課,10\r\n";
inline const char kRecipientUsers[] =
    "10001,山田一郎,,3,0,0,,,,,,30\r\n10002,佐藤花子,,3,0,0,,,,,,10\r\n"
    "10003,鈴木次郎,,3,0,0,,,,,,20\r\n10011,高橋三郎,,3,0,0,,,,,,1\r\n"
    "10012,田中四郎,,3,0,0,,,,,,1\r\n10021,伊藤五郎,,3,0,0,,,,,,5\r\n"
    "10031,渡辺六郎,,3,0,0,,,,,,5\r\n10041,山本七郎,,3,0,0,,,,,,5\r\n"
    "10042,中村八郎,,3,0,0,,,,,,6\r\n";
inline const char kRecipientRelations[] =
    "10,100,0\r\n10,200,0\r\n100,110,0\r\n100,120,0\r\n200,210,0\r\n"
    "100,10001,0\r\n100,10002,0\r\n100,10003,0\r\n110,10012,0\r\n110,10011,0\r\n"
    "120,10021,0\r\n200,10031,0\r\n210,10041,0\r\n210,10042,0\r\n";

inline void PutRecipientOrganisation(OrgMemoryFiles& files)
{
    PutOrganisation(files, kRecipientSections, kRecipientUsers, kRecipientRelations);
}

inline FavouriteLists RecipientFavourites()
{
    FavouriteLists lists;
    lists.Set(31, {100, 10001});
    lists.Set(32, {10011, 10021, 99999});
    lists.Set(33, {110, 10041});
    return lists;
}
