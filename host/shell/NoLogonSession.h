#pragma once

#include "host/shell/HostSeams.h"

// The session while the program has no logon: start-up goes on without a user, whose ids
// are -1 ("none") and whose names are empty.
class NoLogonSession : public SessionSeam {
public:
    int Logon(HWND) override { return 1; }
    void End() override {}
    int GetUserId() const override { return -1; }
    int GetSectionId() const override { return -1; }
    const char* GetUserName() const override { return ""; }
    const char* GetSectionName() const override { return ""; }
    int IsAdminMode() const override { return 0; }
};
