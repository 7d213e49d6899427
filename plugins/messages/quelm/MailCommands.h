#pragma once
// The message window's mail commands: writing and forwarding a mail (dialog 4009), viewing
// one (4004 or 4005, where removed attachments are written back), answering a received mail
// (4008), the address book (4002), filing a sender's address (4001) and the complaint mail
// (4012). The mails they create are stored in the user's own store and queued.

#include <windows.h>

#include <cstdint>
#include <vector>

struct ListedAddress;
class MessageListModel;
class MessageRecord;
class MessageWrites;
struct MessageSettings;

// What the mail commands need of the message window.
class MailCommandWindow {
public:
    virtual ~MailCommandWindow() = default;
    virtual HINSTANCE Instance() const = 0;
    // The host's main window: owner of the dialogs and receiver of their data requests.
    virtual HWND Host() const = 0;
    // The window the dialogs are centred on.
    virtual HWND GetHwnd() const = 0;
    virtual int32_t UserId() const = 0;
    virtual MessageSettings& Settings() = 0;
    virtual MessageListModel& Model() = 0;
    virtual MessageWrites& Writes() = 0;
    virtual int SelectedRow() const = 0;
    virtual bool MailOn() const = 0;
    virtual void HoldTimer() = 0;
    virtual void ResumeTimer() = 0;
    virtual void Reload() = 0;
    virtual void SelectRecord(const MessageRecord& record) = 0;
    // The record's row selected when it is listed; else the selection the reload kept.
    virtual void FollowRecord(const MessageRecord& record) = 0;
    virtual void RefreshView() = 0;
    // The notices of new urgent messages that were not shown yet.
    virtual void ShowUrgentNotices() = 0;
};

class MailCommands {
public:
    explicit MailCommands(MailCommandWindow& window) : window_(window) {}
    MailCommands(const MailCommands&) = delete;
    MailCommands& operator=(const MailCommands&) = delete;

    // A menu command of the window; false when it is none of the mail commands.
    bool Run(unsigned id);
    // Opening a cell of row on side 0 (message) or 1 (answer); false when the row is no mail.
    bool Open(int row, int side);
    // The host's complaint command with mail on.
    void ComplaintMail();

    // mode: MessageWrites::kNewMail, kForwardMail or kForwardAnswerMail.
    void WriteMail(int mode);
    // part: MessageStore::kMessagePart or kAnswerPart.
    void ViewMail(int row, int part);
    void AnswerMail(int row);
    void AddressBook();
    void RegisterSender(int row);

private:
    // A new mail of the dialog's record and rows stored, queued and selected.
    void CreateMail(const std::vector<ListedAddress>& addresses, MessageRecord& record, int mode);

    MailCommandWindow& window_;
};
