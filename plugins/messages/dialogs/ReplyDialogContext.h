#pragma once
// The answer dialog: the answer text, "緊急", and the two fixed answers as icon buttons (the
// positive one, 1012, and the negative one, 1013). It opens with its top edge at the middle of
// the popup that shows the message being answered. A fixed answer fills the record's answer
// (an empty text is an answer too) and ends with the button's id; Cancel ends with 2 and
// leaves the record as it was. The host's timers are held meanwhile.

#include <windows.h>

#include "plugins/messages/dialogs/DialogParts.h"
#include "plugins/shared/dialogs/HostTimerHold.h"

class MessageRecord;

class ReplyDialogContext {
public:
    ReplyDialogContext(HINSTANCE module, HWND host, HWND placement, MessageRecord& record);
    ~ReplyDialogContext();
    ReplyDialogContext(const ReplyDialogContext&) = delete;
    ReplyDialogContext& operator=(const ReplyDialogContext&) = delete;

    // 1012, 1013 or 2.
    INT_PTR Run(HWND parent);

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND dialog);
    void Place();
    void OnAnswer(int button);

    HINSTANCE module_;
    HWND placement_;
    HWND dialog_ = nullptr;
    MessageRecord& record_;
    HICON no_;
    HICON yes_;
    HostTimerHold hold_;
};
