/*
 * Answers organisation queries from memory behind the one Send call, so the selector model and the
 * query proxy run as they would against a host. One sender passes each command to the real
 * dispatcher over an OrgData; the other looks the block's id up in maps that a test fills by hand
 * and writes its answer into the same block. Nothing checks those maps against each other, and a
 * change to them shows in the next query. Both senders count their calls, refused ones included,
 * so a test can prove that a query was never sent.
 */
#pragma once
// Organisation answers for the selector model: either the real dispatcher over an
// organisation in memory, or a hand-made table that can hold what the database refuses
// (parent cycles, entries without records).

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "plugins/shared/orgselect/OrgCommandSender.h"
#include "support/OrgAnswer.h"

class DispatchingSender : public OrgCommandSender {
public:
    // Keeps a reference only: the OrgData must outlive the sender.
    explicit DispatchingSender(OrgData& data) : data_(data) {}
    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        ++sent;
        return DispatchOrgCommand(data_, code, block);
    }
    int sent = 0;

private:
    OrgData& data_;
};

class TableSender : public OrgCommandSender {
public:
    std::map<int32_t, int32_t> parents;
    std::map<int32_t, std::vector<int32_t>> users;
    std::map<int32_t, std::vector<int32_t>> sections;
    std::map<int32_t, uint32_t> orders;  // ids without an order have no record
    // Written as the host writes a name field: 32 bytes at most, the NUL only when shorter.
    std::map<int32_t, std::string> names;
    int sent = 0;

    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        ++sent;
        switch (code) {
        case ORG_GET_USER_NAME:
        case ORG_GET_SECTION_NAME: {
            auto found = names.find(block->id);
            if (found == names.end()) return 0;
            // The extra byte brings the NUL along: a name of 4 bytes copies 5, one of 31 fills the
            // field with the NUL last, and one of 32 or more is cut to 32 with no NUL.
            std::memcpy(block->text, found->second.c_str(),
                        std::min<size_t>(found->second.size() + 1, 32));
            return 1;
        }
        case ORG_COUNT_SUBTREE_USERS:
        case ORG_GET_SUBTREE_USERS:
            // The count and the list command run the same walk, so the two agree as long as the
            // maps stay unchanged between them.
            return AnswerIds(code == ORG_GET_SUBTREE_USERS, block, Subtree(block->id, true));
        case ORG_COUNT_SUBTREE_SECTIONS:
        case ORG_GET_SUBTREE_SECTIONS:
            return AnswerIds(code == ORG_GET_SUBTREE_SECTIONS, block, Subtree(block->id, false));
        case ORG_COUNT_SECTION_USERS: return Count(users, block);
        case ORG_GET_SECTION_USERS: return List(users, block);
        case ORG_COUNT_CHILD_SECTIONS: return Count(sections, block);
        case ORG_GET_CHILD_SECTIONS: return List(sections, block);
        case ORG_GET_PARENT: {
            auto found = parents.find(block->id);
            block->result = found == parents.end() ? -1 : found->second;
            return found == parents.end() ? 0 : 1;
        }
        // Decided by the number alone: the id need not be in the maps.
        case ORG_IS_SECTION: return block->id < ORG_FIRST_USER ? 1 : 0;
        case ORG_GET_SECTION_INFO: return Info<SectionInfo>(block);
        case ORG_GET_USER_INFO: return Info<UserInfo>(block);
        default: return 0;
        }
    }

private:
    // The users, or the sections, of every section below section (itself for the users), each
    // section once however the table chains them.
    std::vector<int32_t> Subtree(int32_t section, bool wantUsers) const
    {
        std::vector<int32_t> ids;
        // The start counts as seen and a child is marked when it is queued, so the loop of 500 and
        // 501 ends: the sections below 500 are 501 alone.
        std::set<int32_t> seen{section};
        std::vector<int32_t> pending{section};
        while (!pending.empty()) {
            const int32_t at = pending.back();
            pending.pop_back();
            auto members = users.find(at);
            if (wantUsers && members != users.end())
                ids.insert(ids.end(), members->second.begin(), members->second.end());
            auto children = sections.find(at);
            if (children == sections.end()) continue;
            for (int32_t child : children->second) {
                if (!seen.insert(child).second) continue;
                if (!wantUsers) ids.push_back(child);
                pending.push_back(child);
            }
        }
        return ids;
    }
    static intptr_t Count(const std::map<int32_t, std::vector<int32_t>>& table,
                          OrgCommandBlock* block)
    {
        auto found = table.find(block->id);
        // An id without an entry is a good answer of 0 here, while List refuses it.
        block->result = found == table.end() ? 0 : static_cast<int32_t>(found->second.size());
        return 1;
    }
    static intptr_t List(const std::map<int32_t, std::vector<int32_t>>& table,
                         OrgCommandBlock* block)
    {
        auto found = table.find(block->id);
        if (found == table.end()) return 0;
        // The list carries no size: the caller must have made room for as many ids as Count gave.
        std::memcpy(block->list, found->second.data(), found->second.size() * sizeof(int32_t));
        return 1;
    }
    template <typename Record>
    intptr_t Info(OrgCommandBlock* block)
    {
        auto found = orders.find(block->id);
        // The call answers 1 either way, so only the result tells a missing record (2) from a
        // found one (0). Of the record only the display order is written.
        block->result = found == orders.end() ? 2 : 0;
        if (found != orders.end()) static_cast<Record*>(block->text)->displayOrder = found->second;
        return 1;
    }
};
