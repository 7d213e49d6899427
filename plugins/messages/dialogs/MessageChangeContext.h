#pragma once
// The change dialog of a message of the user's own (or of a user he is secretary of): its
// receivers shown, not changeable; its text, "緊急", "秘密" and deadline changed. A message
// with a deadline offers that day as a thirteenth choice, selected, which keeps it as it was.
// "送信" fills the caller's record and ends with 1. The host's timers are held meanwhile.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/messages/window/HostWindowQuerySender.h"
#include "plugins/messages/dialogs/DialogParts.h"
#include "plugins/shared/dialogs/HostTimerHold.h"

class MessageRecord;

class MessageChangeContext {
public:
    // pattern and eraBase: the date format the message list shows dates with.
    MessageChangeContext(HINSTANCE module, HWND host, HWND centre, MessageRecord& record,
                         const std::vector<int32_t>& receivers, const std::string& pattern,
                         int eraBase);
    MessageChangeContext(const MessageChangeContext&) = delete;
    MessageChangeContext& operator=(const MessageChangeContext&) = delete;

    // 1 changed, 2 cancelled.
    INT_PTR Run(HWND parent);
    // 0..11 a choice of the list, 12 the message's own deadline kept.
    int GetDeadlineChoice() const { return deadlineChoice_; }

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND dialog);
    void OnSend();

    HINSTANCE module_;
    HWND centre_;
    HWND dialog_ = nullptr;
    MessageRecord& record_;
    const std::vector<int32_t>& receivers_;
    std::string pattern_;
    int eraBase_;
    int deadlineChoice_ = -1;
    HostWindowQuerySender querySender_;
    HostTimerHold hold_;
};
