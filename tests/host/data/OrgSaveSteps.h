#pragma once
// The administrator's saves that the tests stop half-way, each sent as the organisation chart
// and the permission dialog send it: a section made under the root (saved with the relations),
// a user made in it (likewise), and the permissions set. And the organisation that a load took,
// as text, to tell one state of the files from another.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/protocol/OrgCommandBlock.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"

namespace OrgSaveSteps {

const int kSteps = 3;
inline const char kNewSection[] = "新設課";
inline const char kNewUser[] = "新人";

inline int SaveWithRelations(OrgData& data, int code)
{
    OrgCommandBlock block{0, 0, nullptr, nullptr};
    if (DispatchOrgCommand(data, code, &block) != 1) return 0;
    return DispatchOrgCommand(data, ORG_SAVE_RELATION_FILE, &block);
}

// Save `step` (1 to kSteps) of the organisation held: 1 made and saved.
inline int Run(OrgData& data, int step)
{
    if (step == 1) {
        SectionInfo section{};
        section.parentId = ORG_ROOT_SECTION;
        std::strcpy(section.name, kNewSection);
        OrgCommandBlock block{section.parentId, 0, &section, nullptr};
        if (DispatchOrgCommand(data, ORG_ADD_SECTION, &block) != 1) return 0;
        return SaveWithRelations(data, ORG_SAVE_SECTION_FILE);
    }
    if (step == 2) {
        char name[sizeof(SectionInfo::name)] = "";
        std::strcpy(name, kNewSection);
        OrgCommandBlock find{0, 0, name, nullptr};
        if (DispatchOrgCommand(data, ORG_FIND_SECTION, &find) != 1) return 0;
        auto user = std::make_unique<UserInfo>();
        user->sectionId = find.result;
        std::strcpy(user->name, kNewUser);
        std::strcpy(user->password, "pw");
        user->level = 3;
        OrgCommandBlock block{user->sectionId, 0, user.get(), nullptr};
        if (DispatchOrgCommand(data, ORG_ADD_USER, &block) != 1) return 0;
        return SaveWithRelations(data, ORG_SAVE_USER_FILE);
    }
    uint8_t matrix[OrgData::kAuthoritySize];
    std::memset(matrix, 2, sizeof matrix);
    return data.SetAuthorities(matrix);
}

// Every section, user, relation and permission, and the problems of the load: files of two
// saves mixed differ from both. Users are told by their names here (their ids stand in their
// relations), which a load reads without filling their records.
inline std::string StateText(const OrgData& data)
{
    std::string text = "problems " + std::to_string(data.GetLoadProblems()) + "\n";
    for (int i = 0; i < data.SectionCount(); ++i) {
        const SectionRecord& section = *data.SectionAt(i);
        text += "s " + std::to_string(section.id) + "," + section.name + "," +
                std::to_string(section.displayOrder) + "\n";
    }
    text += "users " + std::to_string(data.UserCount()) + "\n";
    for (int i = 0; i < data.UserCount(); ++i)
        text += std::string("u ") + data.UserNameAt(i) + "\n";
    int relations = 0;
    std::vector<int32_t> placedUsers;
    auto addChildren = [&](int32_t parent) {
        const RelationSpan children = data.ChildrenOf(parent);
        for (int i = 0; i < children.Size(); ++i, ++relations) {
            const RelationRecord& relation = *children[i];
            text += "r " + std::to_string(parent) + "," + std::to_string(relation.child) + "," +
                    std::to_string(relation.kind) + "\n";
            if (relation.kind == kRelationPrimary && IsUserId(relation.child))
                placedUsers.push_back(relation.child);
        }
    };
    addChildren(ORG_DELETED_SECTION);
    for (int i = 0; i < data.SectionCount(); ++i) addChildren(data.SectionAt(i)->id);
    const std::vector<int32_t> users = placedUsers;
    for (int32_t user : users) addChildren(user);
    // A relation whose parent is no section nor placed user shows in the count alone.
    text += "relations " + std::to_string(relations) + " of " +
            std::to_string(data.RelationCount()) + "\n";
    uint8_t matrix[OrgData::kAuthoritySize];
    data.GetAuthorities(matrix);
    text += "authorities ";
    for (uint8_t right : matrix) text += static_cast<char>('0' + right);
    return text + "\n";
}

}  // namespace OrgSaveSteps
