#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "plugins/messages/mailforms/ListedAddresses.h"
#include "plugins/shared/dialogs/HostTimerHold.h"

class MessageRecord;

// Dialog 4012 "クレーム送信": a complaint or problem report by mail to the support address
// (string 347), with the subject of string 349 and the signature as the body to start from,
// every text cut to the edits' 32767 bytes at a character boundary. "送信" checks the address,
// asks about an empty subject or body, and fills the caller's record (kind 1, written now,
// its To list) and address list; it stores and sends nothing. The host's timers are held while the
// context lives.
class ComplaintMailContext {
public:
    ComplaintMailContext(HINSTANCE instance, HWND owner, HWND centre,
                         std::vector<ListedAddress>* addresses, MessageRecord* record,
                         const char* body);
    ComplaintMailContext(const ComplaintMailContext&) = delete;
    ComplaintMailContext& operator=(const ComplaintMailContext&) = delete;

    // 1 (sent) or 2 (Cancel); -1 when the dialog could not be made.
    INT_PTR Run();

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInit(HWND dialog);
    // 1 when the record is filled and the dialog may end.
    int OnSend(HWND dialog);
    void SetLimited(HWND dialog, int id, std::string text);

    HINSTANCE instance_;
    HWND owner_;
    HWND centre_;
    std::vector<ListedAddress>* addresses_;
    MessageRecord* record_;
    std::string body_;
    HostTimerHold timers_;
};
