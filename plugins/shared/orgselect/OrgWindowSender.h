#pragma once
// Sends the organisation queries to the window that owns the organisation (the main window).

#include <windows.h>

#include "plugins/shared/orgselect/OrgCommandSender.h"
#include "foundation/protocol/MainWindowMessages.h"

class OrgWindowSender : public OrgCommandSender {
public:
    explicit OrgWindowSender(HWND target) : target_(target) {}
    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        return SendMessageA(target_, MainWindowMessage::UM_ORG_COMMAND, static_cast<WPARAM>(code),
                            reinterpret_cast<LPARAM>(block));
    }

private:
    HWND target_;
};
