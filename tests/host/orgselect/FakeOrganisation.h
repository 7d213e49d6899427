#pragma once
// Organisation answers for the selector model: either the real dispatcher over an
// organisation in memory, or a hand-made table that can hold what the database refuses
// (parent cycles, entries without records).

#include <cstring>
#include <map>
#include <vector>

#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/orgselect/OrgCommandSender.h"

class DispatchingSender : public OrgCommandSender {
public:
    explicit DispatchingSender(OrgData& data) : data_(data) {}
    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        // Counted before dispatch, so commands that fail count too.
        ++sent;
        return DispatchOrgCommand(data_, code, block);
    }
    int sent = 0;

private:
    // Held by reference: the organisation must outlive the sender.
    OrgData& data_;
};

class TableSender : public OrgCommandSender {
public:
    std::map<int32_t, int32_t> parents;
    std::map<int32_t, std::vector<int32_t>> users;
    std::map<int32_t, std::vector<int32_t>> sections;
    std::map<int32_t, uint32_t> orders;  // ids without an order have no record

    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        switch (code) {
        case ORG_COUNT_SECTION_USERS: return Count(users, block);
        case ORG_GET_SECTION_USERS: return List(users, block);
        case ORG_COUNT_CHILD_SECTIONS: return Count(sections, block);
        case ORG_GET_CHILD_SECTIONS: return List(sections, block);
        case ORG_GET_PARENT: {
            auto found = parents.find(block->id);
            // An id without a parent entry gives result -1 and return value 0. Parents are not
            // checked, so 1->2 and 2->1 can both be stored.
            block->result = found == parents.end() ? -1 : found->second;
            return found == parents.end() ? 0 : 1;
        }
        // Decided by the id's range alone; the id need not be in any table.
        case ORG_IS_SECTION: return block->id < ORG_FIRST_USER ? 1 : 0;
        case ORG_GET_SECTION_INFO: return Info<SectionInfo>(block);
        case ORG_GET_USER_INFO: return Info<UserInfo>(block);
        default: return 0;
        }
    }

private:
    static intptr_t Count(const std::map<int32_t, std::vector<int32_t>>& table,
                          OrgCommandBlock* block)
    {
        auto found = table.find(block->id);
        // An unknown id counts as 0 and still succeeds, whereas List returns 0 for it.
        block->result = found == table.end() ? 0 : static_cast<int32_t>(found->second.size());
        return 1;
    }
    static intptr_t List(const std::map<int32_t, std::vector<int32_t>>& table,
                         OrgCommandBlock* block)
    {
        auto found = table.find(block->id);
        if (found == table.end()) return 0;
        // Copies the whole vector, so the caller's list needs room for as many ids as the matching
        // count command reports.
        std::memcpy(block->list, found->second.data(), found->second.size() * sizeof(int32_t));
        return 1;
    }
    template <typename Record>
    intptr_t Info(OrgCommandBlock* block)
    {
        auto found = orders.find(block->id);
        // A missing record shows only in result (2, against 0 when found); the return value is 1
        // either way. Only displayOrder is written, so the record's other fields keep the caller's
        // values.
        block->result = found == orders.end() ? 2 : 0;
        if (found != orders.end()) static_cast<Record*>(block->text)->displayOrder = found->second;
        return 1;
    }
};
