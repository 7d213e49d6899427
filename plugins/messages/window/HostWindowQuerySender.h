/*
 * Ties the question interface to one host window, fixed at construction: Send() goes through
 * commands_, the other two straight to host_, and both members are given the same handle.
 */
#pragma once

#include <windows.h>

#include "plugins/shared/orgselect/OrgWindowSender.h"
#include "plugins/messages/model/HostQuerySender.h"

// The messages plug-in's organisation questions sent to the host's main window.
class HostWindowQuerySender : public HostQuerySender {
public:
    explicit HostWindowQuerySender(HWND host) : host_(host), commands_(host) {}

    intptr_t Send(int code, OrgCommandBlock* block) override { return commands_.Send(code, block); }
    intptr_t CompareOrder(int32_t first, int32_t second) override;
    intptr_t SelectEntries(const SelectEntriesBlock* block) override;

private:
    HWND host_;
    OrgWindowSender commands_;
};
