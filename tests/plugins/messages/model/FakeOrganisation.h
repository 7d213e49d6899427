#pragma once
// An organisation in memory that answers the messages plug-in's host queries as the main
// window does, counting every exchange. It can hold what the organisation database refuses:
// levels outside 1-5, names longer than a buffer, users the host no longer knows.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "plugins/messages/model/HostQuerySender.h"
#include "support/OrgAnswer.h"

struct FakeUser {
    int32_t id;
    int32_t section;
    int32_t level;
    std::string name;
    uint32_t order;  // display order within the section
};

class FakeOrganisation : public HostQuerySender {
public:
    // Sections {id, parent, name}; sections are ordered by id.
    std::map<int32_t, std::pair<int32_t, std::string>> sections;
    std::vector<FakeUser> users;
    std::map<int32_t, std::vector<int32_t>> links;  // secretary -> the users served
    // Row = viewer level, column = target level: 3 on and above the diagonal, 1 just below.
    std::vector<uint8_t> matrix = {3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 0, 1, 3,
                                   3, 3, 0, 0, 1, 3, 3, 0, 0, 0, 1, 3};
    bool answering = true;
    int commands = 0;
    int comparisons = 0;
    std::vector<int32_t> selected;  // the last selection sent: mode, count, ids

    // The demo organisation's first users and sections.
    static FakeOrganisation Demo()
    {
        FakeOrganisation org;
        org.sections = {{100, {10, "総務部"}},
                        {110, {100, "人事課"}},
                        {200, {10, "営業部"}},
                        {210, {200, "東京営業課"}}};
        org.users = {{10001, 100, 5, "山本健一", 1},
                     {10002, 110, 3, "佐々木美咲", 1},
                     {10003, 200, 4, "高橋大輔", 1},
                     {10004, 210, 2, "伊藤直子", 2},
                     {10005, 210, 1, "渡辺翔太", 1}};
        return org;
    }

    const FakeUser* User(int32_t id) const
    {
        for (const FakeUser& user : users) {
            if (user.id == id) return &user;
        }
        return nullptr;
    }

    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        ++commands;
        if (!answering) return 0;
        switch (code) {
        case ORG_GET_USER_NAME: {
            const FakeUser* user = User(block->id);
            if (!user) return 0;
            std::memcpy(block->text, user->name.c_str(), user->name.size() + 1);
            return 1;
        }
        case ORG_GET_SECTION_NAME: {
            if (block->id == ORG_DELETED_SECTION) {
                static_cast<char*>(block->text)[0] = '\0';
                return 1;
            }
            auto found = sections.find(block->id);
            if (found == sections.end()) return 0;
            std::memcpy(block->text, found->second.second.c_str(), found->second.second.size() + 1);
            return 1;
        }
        case ORG_COUNT_SUBTREE_USERS:
        case ORG_GET_SUBTREE_USERS:
            return AnswerIds(code == ORG_GET_SUBTREE_USERS, block, SubtreeUsers(block->id));
        case ORG_COUNT_ALL_USERS:
        case ORG_GET_ALL_USERS:
            return AnswerIds(code == ORG_GET_ALL_USERS, block, SubtreeUsers(ORG_ROOT_SECTION));
        case ORG_GET_PARENT: {
            const int32_t parent = ParentOf(block->id);
            block->result = parent;
            return parent == -1 ? 0 : 1;
        }
        case ORG_IS_SECTION: return IsSection(block->id) ? 1 : 0;
        case ORG_GET_USER_INFO: {
            const FakeUser* user = User(block->id);
            auto* info = static_cast<UserInfo*>(block->text);
            block->result = user ? (user->section == ORG_DELETED_SECTION ? 1 : 0) : 2;
            if (user) {
                info->level = user->level;
                info->displayOrder = user->order;
            }
            return 1;
        }
        case ORG_GET_AUTHORITIES: std::memcpy(block->list, matrix.data(), 25); return 1;
        case ORG_COUNT_LINK_PARENTS:
        case ORG_GET_LINK_PARENTS:
            return AnswerIds(code == ORG_GET_LINK_PARENTS, block, links[block->id]);
        default: return 0;
        }
    }

    // The users' display orders within one section, else their sections' ids; sections by
    // their ids; 0 for an id it does not know.
    intptr_t CompareOrder(int32_t first, int32_t second) override
    {
        ++comparisons;
        const FakeUser* a = User(first);
        const FakeUser* b = User(second);
        if (!answering) return 0;
        if (!a && !b && IsSection(first) && IsSection(second)) return first - second;
        if (!a || !b) return 0;
        if (a->section != b->section) return a->section - b->section;
        return static_cast<intptr_t>(a->order) - static_cast<intptr_t>(b->order);
    }

    bool IsSection(int32_t id) const { return id == ORG_ROOT_SECTION || sections.count(id) != 0; }

    intptr_t SelectEntries(const SelectEntriesBlock* block) override
    {
        const int32_t* ids = reinterpret_cast<const int32_t*>(block + 1);
        selected = {block->mode, block->count};
        selected.insert(selected.end(), ids, ids + block->count);
        return answering ? 1 : 0;
    }

    int32_t ParentOf(int32_t id) const
    {
        if (const FakeUser* user = User(id)) return user->section;
        auto found = sections.find(id);
        return found == sections.end() ? -1 : found->second.first;
    }

private:
    std::vector<int32_t> SubtreeUsers(int32_t section) const
    {
        std::vector<int32_t> ids;
        for (const FakeUser& user : users) {
            for (int32_t at = user.section; at != -1 && at != ORG_ROOT_SECTION; at = ParentOf(at)) {
                if (at == section) ids.push_back(user.id);
            }
            if (section == ORG_ROOT_SECTION && user.section != ORG_DELETED_SECTION)
                ids.push_back(user.id);
        }
        return ids;
    }
};
