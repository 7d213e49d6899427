#pragma once
// Turns each organisation query into one synchronous UM_ORG_COMMAND exchange. Nothing is
// cached: every call asks again.

#include <cstdint>
#include <vector>

#include "foundation/RefString.h"
#include "foundation/protocol/OrgCommandBlock.h"

class OrgCommandSender;

class OrgQueryProxy {
public:
    explicit OrgQueryProxy(OrgCommandSender& sender) : sender_(sender) {}

    static const int kMatrixSize = 25;  // 5 x 5 rights, by viewer level and target level
    static const int kLowestLevel = 1;
    static const int kHighestLevel = 5;

    // The empty string when the id is unknown or nobody answered.
    RefString GetName(int32_t id, int isSection);
    // The name cut to size - 1 bytes without splitting a double-byte character, the rest of
    // the buffer NUL-filled; the host's answer (an empty name when it is 0). The host writes
    // up to 32 bytes: it is asked through a buffer of its own, whatever the caller's size.
    int GetNameText(int32_t id, int isSection, char* buffer, int size);

    // Counts: 1 and *count when the answer is positive, else 0 and *count = 0.
    // Lists: 0 for a null array, else the answer; the array holds the count's ids.
    int GetSectionUserCount(int32_t section, int* count);
    int GetSectionUsers(int32_t section, int32_t* ids);
    int GetChildSectionCount(int32_t section, int* count);
    int GetChildSections(int32_t section, int32_t* ids);
    int GetSubtreeUserCount(int32_t section, int* count);
    int GetSubtreeUsers(int32_t section, int32_t* ids);
    int GetSubtreeSectionCount(int32_t section, int* count);
    int GetSubtreeSections(int32_t section, int32_t* ids);

    // *parent is -1 when there is none (also when nobody answered); returns 1 when found.
    int GetParent(int32_t id, int32_t* parent);
    int IsSection(int32_t id);
    // 1 only when the entry lies in the tree; the record is filled by the host.
    int GetSectionInfo(SectionInfo* info);
    int GetUserInfo(UserInfo* info);

    // *kind: 1 section, 2 user, 3 one of the favourites lists 31-33, 0 otherwise; the answer.
    int GetIdKind(int32_t id, int32_t* kind);
    // *status: 0 placed in a section, 1 not placed or deleted, 2 unknown (also when nobody
    // answered); info, when given, is filled by the host. The host's answer.
    int GetUserInfoStatus(int32_t user, int32_t* status, UserInfo* info = nullptr);
    // *level: the permission level 1-5 of a placed user; -1 for a user not placed, deleted,
    // unknown, or whose stored level lies outside 1-5. The host's answer.
    int GetUserLevel(int32_t user, int32_t* level);
    // The 25-byte matrix into matrix; 1, or 0 when the host does not answer (matrix untouched).
    int GetAuthorities(uint8_t* matrix);
    // *right: the signed byte of the matrix at (level - 1) x 5 + (target - 1); a level outside
    // 1-5 on either side gives right 0 without asking. The host's answer.
    int GetAuthority(int32_t level, int32_t target, int32_t* right);
    // The same right read from a matrix the caller holds; 0 for a level outside 1-5.
    static int32_t RightIn(const uint8_t* matrix, int32_t level, int32_t target);
    static bool IsLevel(int32_t level);
    // The users whom this user serves as secretary (codes 52 and 53), as the other pairs.
    int GetLinkParentCount(int32_t user, int* count);
    int GetLinkParents(int32_t user, int32_t* ids);
    // The user's secretaries (codes 50 and 51). The count is the host's figure as it stands,
    // so a negative one shows a count that could not be read; the list gives the host's
    // figure, or -1 when the host refuses or the array is null (nothing is sent then).
    int32_t GetLinkChildCount(int32_t user);
    int32_t GetLinkChildren(int32_t user, int32_t* ids);
    // child becomes, or stops being, parent's secretary, and the relations are saved: 1 done,
    // 2 the link refused, 3 the relations could not be saved.
    int AddLink(int32_t parent, int32_t child);
    int RemoveLink(int32_t parent, int32_t child);

    // The host's answer; nothing is sent for a null record. An added entry's id is written
    // into the record.
    int AddSection(SectionInfo* info);
    int ChangeSection(int32_t oldParent, SectionInfo* info);
    int DeleteSection(SectionInfo* info);
    int AddUser(UserInfo* info);
    int ChangeUser(int32_t oldUser, int32_t oldSection, UserInfo* info);
    int DeleteUser(UserInfo* info);
    // The section or the user file, then the relation file: 1 when both were written.
    int SaveSections();
    int SaveUsers();

    // Kinds of CanMove: 0 a section earlier, 1 later, 2 a user earlier, 3 later; Move adds
    // 4 a section first, 5 last, 6 a user first, 7 last. Another kind gives 0 unsent.
    int CanMove(int32_t id, int kind);
    int Move(int32_t id, int kind);

    // Any count and list code pair: the count as above (0 without sending for a null count),
    // then the list into an array of that size.
    int Count(int code, int32_t id, int* count);
    int List(int code, int32_t id, int32_t* ids);
    // Both at once: 1 with the ids (none when the count is 0 or not given); 0 when the count
    // is beyond any organisation or the list is refused. Places the host left unwritten are
    // dropped.
    int ListIds(int countCode, int listCode, int32_t id, std::vector<int32_t>* ids);

private:
    int SendLink(int code, int32_t parent, int32_t child);
    int SendRecord(int code, int32_t id, void* record, int32_t* list = nullptr);
    int SaveWithRelations(int code);
    int SendKind(const int* codes, int kinds, int32_t id, int kind);

    OrgCommandSender& sender_;
};
