#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "plugins/messages/window/QuelmResources.h"

class HostQueries;
class MessageRecord;
class NameCache;

// Every message box of the plug-in: a text and a caption from the plug-in's string table and a
// set of box flags, or a text composed from names and a message's excerpt. Made where a notice
// is needed and dropped afterwards. Each returns the button pressed.
class NoticeContext {
public:
    // The flag sets of the notices.
    static const UINT kM1 = MB_OK | MB_ICONINFORMATION | MB_TASKMODAL | MB_SETFOREGROUND;
    static const UINT kM2 = MB_YESNO | MB_ICONINFORMATION | MB_TASKMODAL | MB_SETFOREGROUND;
    static const UINT kM3 = MB_YESNO | MB_ICONINFORMATION | MB_SETFOREGROUND;
    static const UINT kM4 = MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND;
    static const UINT kM5 = MB_RETRYCANCEL | MB_ICONSTOP | MB_SETFOREGROUND;
    static const UINT kM6 = MB_OK | MB_ICONSTOP | MB_SETFOREGROUND;
    static const UINT kM7 = MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND;

    // owner may be null.
    NoticeContext(HINSTANCE module, HWND owner) : module_(module), owner_(owner) {}
    ~NoticeContext();
    NoticeContext(const NoticeContext&) = delete;
    NoticeContext& operator=(const NoticeContext&) = delete;

    int ShowBox(const char* text, const char* caption, UINT flags);
    // The texts from the string table; a missing one shows as empty.
    int ShowNotice(UINT textId, UINT captionId, UINT flags);
    // OK and Cancel with the plug-in's delete icon; the caller's text and caption. Every such box
    // asks before a deletion, so Cancel is the default: Enter deletes nothing.
    int ShowIconBox(const char* text, const char* caption);
    // The section's name and "にはユーザーが存在しないため送信できません。".
    int ShowNoUsersNotice(HostQueries& queries, int32_t section);
    // A new message: its sender, the excerpt of its text, and the question whether to answer
    // now (Yes/No).
    int AskReplyNow(const MessageRecord& record, NameCache& names);
    // An answer arrived: who answered (a user acting for the receiver named with the
    // receiver) and the excerpt of the answer, with the icon of the answer given.
    int ShowReplyArrived(const MessageRecord& record, NameCache& names);

    std::string LoadText(UINT id) const;

    int ShowNoPassword() { return ShowNotice(IDS_QUELM_NO_PASSWORD, IDS_QUELM_ENTRY_CAPTION, kM1); }
    int ShowNoText() { return ShowNotice(IDS_QUELM_NO_TEXT, IDS_QUELM_ENTRY_CAPTION, kM1); }
    int AskNoSubject()
    {
        return ShowNotice(IDS_QUELM_NO_SUBJECT, IDS_QUELM_MAIL_CONFIRM_CAPTION, kM2);
    }
    int AskNoBody() { return ShowNotice(IDS_QUELM_NO_BODY, IDS_QUELM_MAIL_CONFIRM_CAPTION, kM2); }
    int ShowBadAddress() { return ShowNotice(IDS_QUELM_BAD_ADDRESS, IDS_QUELM_ENTRY_CAPTION, kM1); }
    int AskSendUnsent()
    {
        return ShowNotice(IDS_QUELM_SEND_UNSENT, IDS_QUELM_CLOSE_CONFIRM_CAPTION, kM3);
    }
    // A deletion's question: No is the default, so that Enter deletes nothing.
    int AskDeleteExpired()
    {
        return ShowNotice(IDS_QUELM_DELETE_EXPIRED, IDS_QUELM_NOTICE_CAPTION, kM3 | MB_DEFBUTTON2);
    }
    int ShowNotOwnDelete()
    {
        return ShowNotice(IDS_QUELM_NOT_OWN_DELETE, IDS_QUELM_NOTICE_CAPTION, kM4);
    }
    int ShowNotShowable()
    {
        return ShowNotice(IDS_QUELM_NOT_SHOWABLE, IDS_QUELM_NOTICE_CAPTION, kM4);
    }
    int ShowBadSmtpServer()
    {
        return ShowNotice(IDS_QUELM_BAD_SMTP_SERVER, IDS_QUELM_NOTICE_CAPTION, kM4);
    }
    int ShowBadPopServer()
    {
        return ShowNotice(IDS_QUELM_BAD_POP_SERVER, IDS_QUELM_NOTICE_CAPTION, kM4);
    }
    int ShowBadPopPassword()
    {
        return ShowNotice(IDS_QUELM_BAD_POP_PASSWORD, IDS_QUELM_NOTICE_CAPTION, kM4);
    }
    int ShowSenderRemoved()
    {
        return ShowNotice(IDS_QUELM_SENDER_REMOVED, IDS_QUELM_NOTICE_CAPTION, kM4);
    }
    int ShowAlreadyDeleted()
    {
        return ShowNotice(IDS_QUELM_ALREADY_DELETED, IDS_QUELM_NOTICE_CAPTION, kM4);
    }
    int ShowReplyAlreadyDeleted()
    {
        return ShowNotice(IDS_QUELM_REPLY_ALREADY_DELETED, IDS_QUELM_NOTICE_CAPTION, kM4);
    }
    int ShowCreateFailed()
    {
        return ShowNotice(IDS_QUELM_CREATE_FAILED, IDS_QUELM_NOTICE_CAPTION, kM5);
    }
    int ShowChangeFailed()
    {
        return ShowNotice(IDS_QUELM_CHANGE_FAILED, IDS_QUELM_NOTICE_CAPTION, kM5);
    }
    int ShowDeleteFailed()
    {
        return ShowNotice(IDS_QUELM_DELETE_FAILED, IDS_QUELM_NOTICE_CAPTION, kM5);
    }
    int ShowReplyCreateFailed()
    {
        return ShowNotice(IDS_QUELM_REPLY_CREATE_FAILED, IDS_QUELM_NOTICE_CAPTION, kM5);
    }
    int ShowReplyChangeFailed()
    {
        return ShowNotice(IDS_QUELM_REPLY_CHANGE_FAILED, IDS_QUELM_NOTICE_CAPTION, kM5);
    }
    int ShowReplyDeleteFailed()
    {
        return ShowNotice(IDS_QUELM_REPLY_DELETE_FAILED, IDS_QUELM_NOTICE_CAPTION, kM5);
    }
    int ShowMailCreateFailed()
    {
        return ShowNotice(IDS_QUELM_MAIL_CREATE_FAILED, IDS_QUELM_NOTICE_CAPTION, kM5);
    }
    int ShowMailDeleteFailed()
    {
        return ShowNotice(IDS_QUELM_MAIL_DELETE_FAILED, IDS_QUELM_NOTICE_CAPTION, kM5);
    }
    int ShowMailForwardFailed()
    {
        return ShowNotice(IDS_QUELM_MAIL_FORWARD_FAILED, IDS_QUELM_NOTICE_CAPTION, kM5);
    }
    int ShowReplyMailCreateFailed()
    {
        return ShowNotice(IDS_QUELM_REPLY_MAIL_CREATE_FAILED, IDS_QUELM_NOTICE_CAPTION, kM5);
    }
    int ShowReplyMailDeleteFailed()
    {
        return ShowNotice(IDS_QUELM_REPLY_MAIL_DELETE_FAILED, IDS_QUELM_NOTICE_CAPTION, kM5);
    }
    int ShowReplyMailForwardFailed()
    {
        return ShowNotice(IDS_QUELM_REPLY_MAIL_FORWARD_FAILED, IDS_QUELM_NOTICE_CAPTION, kM5);
    }
    int ShowMailSaveFailed()
    {
        return ShowNotice(IDS_QUELM_MAIL_SAVE_FAILED, IDS_QUELM_NOTICE_CAPTION, kM5);
    }
    int ShowAttachmentWriteFailed()
    {
        return ShowNotice(IDS_QUELM_ATTACHMENT_WRITE_FAILED, IDS_QUELM_NOTICE_CAPTION, kM6);
    }
    int ShowAttachmentReadFailed()
    {
        return ShowNotice(IDS_QUELM_ATTACHMENT_READ_FAILED, IDS_QUELM_NOTICE_CAPTION, kM6);
    }
    int ShowAttachmentDeleteFailed()
    {
        return ShowNotice(IDS_QUELM_ATTACHMENT_DELETE_FAILED, IDS_QUELM_NOTICE_CAPTION, kM5);
    }
    int ShowPrinterError1()
    {
        return ShowNotice(IDS_QUELM_PRINTER_ERROR1, IDS_QUELM_NOTICE_CAPTION, kM4);
    }
    int ShowPrinterError2()
    {
        return ShowNotice(IDS_QUELM_PRINTER_ERROR2, IDS_QUELM_NOTICE_CAPTION, kM4);
    }
    int ShowNoMailForComplaint()
    {
        return ShowNotice(IDS_QUELM_NO_MAIL_FOR_COMPLAINT, IDS_QUELM_NOTICE_CAPTION, kM7);
    }
    int ShowForwardCut()
    {
        return ShowNotice(IDS_QUELM_FORWARD_CUT, IDS_QUELM_NOTICE_CAPTION, kM4);
    }
    int ShowReplySubjectCut()
    {
        return ShowNotice(IDS_QUELM_REPLY_SUBJECT_CUT, IDS_QUELM_NOTICE_CAPTION, kM4);
    }

private:
    HINSTANCE module_;
    HWND owner_;
};
