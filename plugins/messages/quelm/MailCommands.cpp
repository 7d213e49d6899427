/*
 * Carries out the mail commands of the message window, reached by command id through Run or by a
 * list cell through Open. The actions on an existing mail work on a copy of its list record, which
 * a dialog context then shows or completes. A confirmed result goes to MessageWrites, after which
 * the list is reloaded. Actions that write mails hold the window's timer from before the dialog
 * until the write and the refresh are over, so each HoldTimer needs its ResumeTimer.
 */
#include "plugins/messages/quelm/MailCommands.h"

#include <string>

#include "plugins/messages/model/MailboxText.h"
#include "plugins/messages/model/MessageListModel.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/MessageSettings.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/messages/model/MessageWrites.h"
#include "plugins/shared/mailaddress/MailAddressCheck.h"
#include "plugins/messages/maildialogs/AddressBookDialogContext.h"
#include "plugins/messages/maildialogs/AddressEntryContext.h"
#include "plugins/messages/maildialogs/MailDialogContext.h"
#include "plugins/messages/maildialogs/MailViewContext.h"
#include "plugins/messages/maildialogs/ReplyMailDialogContext.h"
#include "plugins/messages/view/MessageWindowCommands.h"
#include "plugins/messages/window/ComplaintMailContext.h"

namespace {

int AttachmentCount(const MessageRecord& record, int part)
{
    return part == MessageStore::kAnswerPart ? record.GetReplyAttachmentCount()
                                             : record.GetAttachmentCount();
}

// The part's attachments as they are stored (the list's records hold none of their bytes).
void ReadAttachments(MessageWrites& writes, MessageRecord* record, int part)
{
    // MessageWrites::ReadAttachments appends to the part's list, so entries copied along with the
    // list record must go first or they would be counted twice.
    if (part == MessageStore::kAnswerPart)
        record->ClearReplyAttachments();
    else
        record->ClearAttachments();
    writes.ReadAttachments(record, part);
}

}  // namespace

bool MailCommands::Run(unsigned id)
{
    using namespace MessageWindowCommand;
    const int row = window_.SelectedRow();
    switch (id) {
    case kNewMail: WriteMail(MessageWrites::kNewMail); return true;
    case kForwardMail: WriteMail(MessageWrites::kForwardMail); return true;
    case kForwardMail2: WriteMail(MessageWrites::kForwardAnswerMail); return true;
    case kViewMail: ViewMail(row, MessageStore::kMessagePart); return true;
    case kViewMail2: ViewMail(row, MessageStore::kAnswerPart); return true;
    case kReplyMail: AnswerMail(row); return true;
    case kAddressBook: AddressBook(); return true;
    case kAddToAddressBook: RegisterSender(row); return true;
    // False tells the caller that the id is not a mail command; the cases above return true even
    // when the action found nothing to do.
    default: return false;
    }
}

// The answer side of a received mail without an answer answers it while mail is on; every
// other mail cell shows its part (a mail to send has only its message part).
bool MailCommands::Open(int row, int side)
{
    const MessageRecord* record = window_.Model().GetListRecord(row);
    // An empty row or an entry that is not a mail is left to the caller.
    if (record == nullptr || !record->IsMail()) return false;
    if (side == 0 || record->GetKind() == MessageRecord::kKindMailToSend) {
        ViewMail(row, MessageStore::kMessagePart);
    } else if (record->GetReplyTime().GetValue() != 0) {
        ViewMail(row, MessageStore::kAnswerPart);
    } else if (window_.MailOn()) {
        AnswerMail(row);
    }
    // With mail off, the empty answer cell of a received mail opens nothing but still counts as
    // handled.
    return true;
}

void MailCommands::WriteMail(int mode)
{
    MessageRecord record;
    // A new mail starts from a blank record, while both forward modes start from the selected row,
    // without its addresses and with the attachments of just the part being forwarded.
    if (mode != MessageWrites::kNewMail) {
        // Returning here is harmless to the timer, which is not held yet.
        if (!window_.Model().CopyListRecord(window_.SelectedRow(), &record)) return;
        record.ClearAddressLists();
        ReadAttachments(window_.Writes(), &record,
                        mode == MessageWrites::kForwardMail ? MessageStore::kMessagePart
                                                            : MessageStore::kAnswerPart);
    }
    window_.HoldTimer();
    MessageSettings& settings = window_.Settings();
    std::vector<ListedAddress> addresses;
    int result = 0;
    {
        // The context is gone once this block ends, so the book view and the addresses are copied
        // out of it before the mail is created.
        MailDialogContext context(window_.Instance(), window_.Host(), window_.GetHwnd(),
                                  window_.UserId(), settings.addressBook, record, settings.sign,
                                  mode);
        result = context.Run();
        // The view the user left the address book in counts also after Cancel.
        settings.addressBook = context.BookView();
        addresses = context.Addresses();
    }
    if (result == 1) CreateMail(addresses, record, mode);
    // The view is refreshed after Cancel and after a failed write as well.
    window_.RefreshView();
    window_.ResumeTimer();
}

void MailCommands::CreateMail(const std::vector<ListedAddress>& addresses, MessageRecord& record,
                              int mode)
{
    std::vector<MessageWrites::MailRow> rows;
    // Each address becomes one receiver row: three addresses give three stored entries but a
    // single queued mail.
    for (const ListedAddress& address : addresses) rows.push_back({address.address, address.kind});
    // On failure the list is not reloaded and the selection stays; the calling method still
    // refreshes the view and resumes the timer.
    if (window_.Writes().CreateMail(rows, &record, mode) != 1) return;
    // The list has to be read again before the new record can be selected in it.
    window_.Reload();
    window_.SelectRecord(record);
    window_.ShowUrgentNotices();
}

// Attachments removed in the view are written back: the part first, then the items past the
// ones that are left, so that a refused write loses none of them.
void MailCommands::ViewMail(int row, int part)
{
    MessageRecord record;
    if (!window_.Model().CopyListRecord(row, &record)) return;
    ReadAttachments(window_.Writes(), &record, part);
    // Counted after the stored attachments were read and before the dialog runs, so a difference
    // afterwards comes from the view.
    const int before = AttachmentCount(record, part);
    window_.HoldTimer();
    int result = 0;
    {
        MailViewContext context(window_.Instance(), window_.Host(), window_.GetHwnd(), record,
                                part == MessageStore::kAnswerPart ? MailViewContext::kAnswerPart
                                                                  : MailViewContext::kMessagePart);
        result = context.Run();
    }
    // Three attachments before and two after lead to a rewrite; an equal count writes nothing.
    if (result == 1 && AttachmentCount(record, part) != before) {
        window_.Writes().RewritePart(&record, part);
        // Reloaded whatever RewritePart returned, so the list shows what the store really holds.
        window_.Reload();
        window_.RefreshView();
    }
    window_.ResumeTimer();
}

void MailCommands::AnswerMail(int row)
{
    MessageRecord record;
    // Only received mails can be answered; any other kind ends here, before the timer is held.
    if (!window_.Model().CopyListRecord(row, &record) ||
        record.GetKind() != MessageRecord::kKindReceivedMail)
        return;
    window_.HoldTimer();
    const MessageSettings& settings = window_.Settings();
    int result = 2;
    {
        ReplyMailDialogContext context(window_.Instance(), window_.Host(), window_.GetHwnd(),
                                       record, settings.goodText, settings.badText, settings.sign);
        result = context.Run();
    }
    if (result == 1) {
        // Set before the write because WriteAnswerMail stores and queues this record.
        record.SetAnsweredBy(window_.UserId());
        if (window_.Writes().WriteAnswerMail(&record) == 1) {
            window_.Reload();
            window_.FollowRecord(record);
            window_.ShowUrgentNotices();
        }
    }
    // Reached on Cancel and on a failed write too, so the timer held above is released on every
    // path.
    window_.RefreshView();
    window_.ResumeTimer();
}

void MailCommands::AddressBook()
{
    MessageSettings& settings = window_.Settings();
    AddressBookDialogContext context(window_.Instance(), window_.Host(), window_.GetHwnd(),
                                     window_.UserId(), settings.addressBook);
    // Here the view state is kept only for a nonzero result, unlike WriteMail, which keeps it
    // after Cancel too.
    if (context.Run() != 0) settings.addressBook = context.GetViewState();
}

// The address of a received mail's sender text (MailboxText) is the entry's address.
void MailCommands::RegisterSender(int row)
{
    MessageRecord record;
    if (!window_.Model().CopyListRecord(row, &record) ||
        record.GetKind() != MessageRecord::kKindReceivedMail)
        return;
    // Held in a local declared before the context, since the context receives a bare pointer to
    // its characters.
    const std::string address = MailboxText::Address(record.GetSenderName());
    AddressEntryContext context(window_.Instance(), window_.Host(), window_.GetHwnd(),
                                window_.UserId(), address.c_str());
    context.Run();
}

// Creates a mail from a dialog that receives the address list and the record by pointer, then
// takes the same path as a new mail.
void MailCommands::ComplaintMail()
{
    window_.HoldTimer();
    // Both objects are declared outside the block because they are read after the context has been
    // destroyed.
    MessageRecord record;
    std::vector<ListedAddress> addresses;
    INT_PTR result = 2;
    {
        ComplaintMailContext context(window_.Instance(), window_.Host(), window_.GetHwnd(),
                                     &addresses, &record, window_.Settings().sign.c_str());
        result = context.Run();
    }
    if (result == 1) CreateMail(addresses, record, MessageWrites::kNewMail);
    window_.RefreshView();
    window_.ResumeTimer();
}
