#pragma once
// The new-message dialog: the text, "緊急" and "秘密", a deadline, and the recipients picked
// in the recipient selector at its right, shown in the recipient box (a section as its name
// and "全員", a user with his section). "送信" fills the caller's record and the list of
// receivers (picked sections expanded into their users, each receiver once) and ends with 1;
// the dialog stores nothing. The host's timers are held while the context lives.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/window/HostWindowQuerySender.h"
#include "plugins/messages/dialogs/DialogParts.h"
#include "plugins/shared/dialogs/HostTimerHold.h"
#include "plugins/messages/dialogs/RecipientSelectWnd.h"

class MessageRecord;

namespace MessageDialogMessage {
// The dialog posts it to itself after the recipient box was rebuilt: drop the box's list down.
// (1047 is UM_PANE_CLOSED towards the host.)
constexpr unsigned int UM_DROP_RECIPIENTS = 1047;
}  // namespace MessageDialogMessage

class MessageDialogContext {
public:
    // host: the host's main window (notices, timers, organisation questions); centre: the
    // window the dialog is centred over; deadline: the preset choice (0..11).
    MessageDialogContext(HINSTANCE module, HWND host, HWND centre, MessageRecord& record,
                         std::vector<int32_t>& receivers, int32_t userId, int deadline);
    ~MessageDialogContext();
    MessageDialogContext(const MessageDialogContext&) = delete;
    MessageDialogContext& operator=(const MessageDialogContext&) = delete;

    // The selector could be prepared: only then may the dialog open.
    bool Created() const { return created_; }
    // Runs the dialog owned by parent: 1 sent, 2 cancelled, -1 not opened.
    INT_PTR Run(HWND parent);
    // The deadline index read at the last "送信" (the preset until then).
    int GetDeadlineChoice() const { return deadlineChoice_; }

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND dialog);
    void OnSelectionChanged();
    void OnDropRecipients();
    static bool IsFocusNotice(int id, int code);
    void OnCommand(WPARAM wParam);
    void OnMouseMove();
    void ForwardClosingClick();
    void OnSend();
    void CloseDroppedList();
    std::string RecipientLine(int32_t id);

    HINSTANCE module_;
    HWND host_;
    HWND centre_;
    HWND dialog_ = nullptr;
    MessageRecord& record_;
    std::vector<int32_t>& receivers_;
    std::vector<int32_t> selected_;
    std::string everyone_;
    int deadlineChoice_;
    bool dropped_ = false;
    bool created_ = false;
    HostWindowQuerySender querySender_;
    HostQueries queries_;
    RecipientSelectWnd selector_;
    std::unique_ptr<HostTimerHold> hold_;
};
