#pragma once

#include <windows.h>

#include <string>

#include "plugins/messages/mailforms/MailSettingsForm.h"
#include "plugins/shared/dialogs/HostTimerHold.h"

// Dialog 4006 "メール設定": the user's two fixed answer texts, signature, mail password and
// fetch interval, checked at OK (MailSettingsForm) with the notices of an empty text or
// password. The host's timers are held while the context lives. The dialog stores nothing:
// the message window reads the values back.
class MailSettingsContext {
public:
    MailSettingsContext(HINSTANCE instance, HWND owner, HWND centre, const char* goodText,
                        const char* badText, const char* password, const char* sign, int interval);
    MailSettingsContext(const MailSettingsContext&) = delete;
    MailSettingsContext& operator=(const MailSettingsContext&) = delete;

    // 1 (OK) or 2 (Cancel); -1 when the dialog could not be made.
    INT_PTR Run();
    // The values: those accepted by OK, else those given at the opening. A null pointer skips
    // its value.
    void GetValues(std::string* goodText, std::string* badText, std::string* password,
                   std::string* sign, int* interval) const;

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInit(HWND dialog);
    // 1 when the values are taken and the dialog may end.
    int OnOk(HWND dialog);

    HINSTANCE instance_;
    HWND owner_;
    HWND centre_;
    MailSettingsForm values_;
    int interval_;
    HostTimerHold timers_;
};
