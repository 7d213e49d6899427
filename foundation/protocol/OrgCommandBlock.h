#pragma once
// Parameter block of UM_ORG_COMMAND (MainWindowMessages.h) and the section and user records
// it carries. These cross from the plug-ins to the host by pointer, so every deliverable must
// see the same layout: keep the field order and widths. The block itself holds two pointers,
// so its size differs between the 32-bit and the 64-bit build; the records do not.

#include <cstddef>
#include <cstdint>

// Organisation ids.
constexpr int32_t ORG_ROOT_SECTION = 10;
constexpr int32_t ORG_DELETED_SECTION = 90;
constexpr int32_t ORG_FIRST_SECTION = 100;
constexpr int32_t ORG_LAST_SECTION = 9999;
constexpr int32_t ORG_FIRST_USER = 10000;
constexpr int32_t ORG_LAST_USER = 99999;
// The favourites of the selectors: the root row "いつもの" (30 open, -30 closed) and the
// user's three lists, ids that no section or user has.
constexpr int32_t ORG_FAVOURITES_ROOT = 30;
constexpr int32_t ORG_FIRST_FAVOURITES = 31;
constexpr int32_t ORG_LAST_FAVOURITES = 33;

// Command codes (wParam of UM_ORG_COMMAND).
enum OrgCommandCode {
    ORG_GET_USER_NAME = 1,
    ORG_GET_SECTION_NAME = 2,
    ORG_COUNT_SECTION_USERS = 3,
    ORG_GET_SECTION_USERS = 4,
    ORG_COUNT_CHILD_SECTIONS = 5,
    ORG_GET_CHILD_SECTIONS = 6,
    ORG_COUNT_SUBTREE_USERS = 7,
    ORG_GET_SUBTREE_USERS = 8,
    ORG_COUNT_SUBTREE_SECTIONS = 9,
    ORG_GET_SUBTREE_SECTIONS = 10,
    ORG_COUNT_ALL_SECTIONS = 11,
    ORG_GET_ALL_SECTIONS = 12,
    ORG_COUNT_ALL_USERS = 13,
    ORG_GET_ALL_USERS = 14,
    ORG_GET_PARENT = 15,
    ORG_IS_SECTION = 18,
    ORG_FIND_SECTION = 19,
    ORG_FIND_USER = 20,
    ORG_ADD_SECTION = 21,
    ORG_DELETE_SECTION = 22,
    ORG_CHANGE_SECTION = 23,
    ORG_ADD_USER = 24,
    ORG_DELETE_USER = 25,
    ORG_CHANGE_USER = 26,
    ORG_GET_SECTION_INFO = 28,
    ORG_GET_USER_INFO = 29,
    ORG_COUNT_SUBTREE_DISTINCT_USERS = 32,
    ORG_GET_SUBTREE_DISTINCT_USERS = 33,
    ORG_COUNT_SUBTREE_DISTINCT_SECTIONS = 34,
    ORG_GET_SUBTREE_DISTINCT_SECTIONS = 35,
    ORG_COUNT_ALL_DISTINCT_SECTIONS = 36,
    ORG_GET_ALL_DISTINCT_SECTIONS = 37,
    ORG_COUNT_ALL_DISTINCT_USERS = 38,
    ORG_GET_ALL_DISTINCT_USERS = 39,
    ORG_SAVE_SECTION_FILE = 40,
    ORG_SAVE_USER_FILE = 41,
    ORG_SAVE_RELATION_FILE = 42,
    ORG_GET_AUTHORITIES = 43,
    ORG_ADD_LINK = 48,
    ORG_REMOVE_LINK = 49,
    ORG_COUNT_LINK_CHILDREN = 50,
    ORG_GET_LINK_CHILDREN = 51,
    ORG_COUNT_LINK_PARENTS = 52,
    ORG_GET_LINK_PARENTS = 53,
    ORG_GET_ID_KIND = 54,
    ORG_CAN_MOVE_SECTION_EARLIER = 64,
    ORG_CAN_MOVE_SECTION_LATER = 65,
    ORG_MOVE_SECTION_EARLIER = 66,
    ORG_MOVE_SECTION_LATER = 67,
    ORG_CAN_MOVE_USER_EARLIER = 68,
    ORG_CAN_MOVE_USER_LATER = 69,
    ORG_MOVE_USER_EARLIER = 70,
    ORG_MOVE_USER_LATER = 71,
    ORG_MOVE_SECTION_TO_FIRST = 72,
    ORG_MOVE_SECTION_TO_LAST = 73,
    ORG_MOVE_USER_TO_FIRST = 80,
    ORG_MOVE_USER_TO_LAST = 81,
};

struct OrgCommandBlock {
    int32_t id;
    int32_t result;
    void* text;     // name buffer (32 bytes or more), SectionInfo, UserInfo or int32 pair
    int32_t* list;  // id array sized by the count code, 25-byte matrix, or old user id
};

struct SectionInfo {
    int32_t parentId;
    int32_t sectionId;
    char name[32];
    uint32_t displayOrder;
};

struct UserInfo {
    int32_t sectionId;
    int32_t userId;
    char name[32];
    char password[32];  // "\n": not given
    int32_t level;
    int32_t flag;
    int32_t value;
    char text1[1024];
    char text2[512];
    char text3[512];
    char text4[512];
    char reserved[512];
    char text5[1024];
    uint32_t displayOrder;
};

static_assert(sizeof(SectionInfo) == 44, "SectionInfo layout");
static_assert(offsetof(UserInfo, level) == 72, "UserInfo layout");
static_assert(offsetof(UserInfo, text1) == 84, "UserInfo layout");
static_assert(offsetof(UserInfo, text5) == 3156, "UserInfo layout");
static_assert(sizeof(UserInfo) == 4184, "UserInfo layout");
static_assert(offsetof(OrgCommandBlock, text) == 8, "OrgCommandBlock layout");
static_assert(offsetof(OrgCommandBlock, list) == 8 + sizeof(void*), "OrgCommandBlock layout");
static_assert(sizeof(OrgCommandBlock) == 8 + 2 * sizeof(void*), "OrgCommandBlock layout");
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "a 32-bit or a 64-bit build");
static_assert(offsetof(SectionInfo, name) == 8 && offsetof(SectionInfo, displayOrder) == 40,
              "SectionInfo layout");
static_assert(offsetof(UserInfo, password) == 40, "UserInfo layout");
static_assert(offsetof(UserInfo, displayOrder) == 4180, "UserInfo layout");
