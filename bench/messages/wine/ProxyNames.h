#pragma once
// The host's names as the message benchmarks under Wine answer them: every user and section
// is "代理 <id>".

#include "plugins/messages/model/HostQuerySender.h"

#include <cstdio>

class ProxyNames : public HostQuerySender {
public:
    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        if (code != ORG_GET_USER_NAME && code != ORG_GET_SECTION_NAME) return 0;
        std::snprintf(static_cast<char*>(block->text), 32, "代理 %d", block->id);
        return 1;
    }
    intptr_t CompareOrder(int32_t, int32_t) override { return 0; }
    intptr_t SelectEntries(const SelectEntriesBlock*) override { return 0; }
};
