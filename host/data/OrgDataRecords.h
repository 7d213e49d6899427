#pragma once
// In-memory records of the organisation database.

#include <cstdint>

struct SectionRecord {
    int32_t id;
    char name[32];
    uint32_t displayOrder;
    int32_t rank;  // depth-first position from the root; kUnranked when not reached
};

struct UserRecord {
    int32_t id;
    char name[32];
    char password[32];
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

enum RelationKind : int32_t { kRelationPrimary = 0, kRelationSecondary = 1 };

struct RelationRecord {
    int32_t parent;
    int32_t child;
    int32_t kind;
    int32_t written;  // mark used only while the relation file is written
};

constexpr int32_t kUnranked = INT32_MAX;

inline bool IsSectionId(int32_t id)
{
    return id == 10 || (id >= 100 && id <= 9999);
}
inline bool IsUserId(int32_t id)
{
    return id >= 10000 && id <= 99999;
}
