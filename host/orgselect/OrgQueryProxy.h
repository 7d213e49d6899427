#pragma once
// Turns each organisation query into one synchronous UM_ORG_COMMAND exchange. Nothing is
// cached: every call asks again.

#include <cstdint>

#include "foundation/RefString.h"
#include "foundation/protocol/OrgCommandBlock.h"

class OrgCommandSender;

class OrgQueryProxy {
public:
    explicit OrgQueryProxy(OrgCommandSender& sender) : sender_(sender) {}

    // The empty string when the id is unknown or nobody answered.
    RefString GetName(int32_t id, int isSection);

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

private:
    int Count(int code, int32_t section, int* count);
    int List(int code, int32_t section, int32_t* ids);

    OrgCommandSender& sender_;
};
