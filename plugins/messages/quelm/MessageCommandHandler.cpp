/*
 * Carries out the message commands that the window passes on from its menu, keys, clicks and
 * urgent notices. Commands on an existing message work on a copy of the list's record, because a
 * reload may change the records behind the rows. A command that writes runs in a fixed order: hold
 * the window's timer, ask in a dialog, write through operations_, reload, set the selection or
 * view, resume the timer. The window counts the holds, so a path that left without its resume
 * would keep the refresh stopped. popups_ owns the view popups, which stay open after their
 * command has returned.
 */
#include "plugins/messages/quelm/MessageCommandHandler.h"

#include <string>

#include "foundation/RecordKind.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/messages/model/MessageWrites.h"
#include "plugins/messages/dialogs/DeadlineChoices.h"
#include "plugins/messages/dialogs/DialogResources.h"
#include "plugins/messages/dialogs/DisplayPeriodDialogContext.h"
#include "plugins/messages/dialogs/MessageChangeContext.h"
#include "plugins/messages/dialogs/MessageDialogContext.h"
#include "plugins/messages/dialogs/MessageMenu.h"
#include "plugins/messages/dialogs/ReplyDialogContext.h"
#include "plugins/messages/dialogs/SendingDeletion.h"
#include "plugins/messages/quelm/MessageOperations.h"
#include "plugins/messages/view/NoticeTexts.h"
#include "plugins/messages/window/MessagePopup.h"
#include "plugins/messages/window/NoticeContext.h"
#include "plugins/messages/window/PopupMenu.h"
#include "foundation/ShiftJisCut.h"

namespace {

// The title's tail of a message only shown, and of one shown to be answered.
const char kViewTail[] = "のメッセージ";
const char kFromTail[] = "からのメッセージ";
// The limit counts the terminating zero, so a title holds at most 255 bytes.
const size_t kTitleBytes = 256;

// The host fetches what was stored and ticks every window at once.
void FetchAndFire(HWND host)
{
    // Both calls are synchronous: the fetch has returned before the timers fire, so the ticks can
    // already find what it brought.
    SendMessageA(host, MainWindowMessage::UM_FETCH_UPDATES, kRecordKindMessage, 0);
    SendMessageA(host, MainWindowMessage::UM_FIRE_TIMERS, 0, 0);
}

}  // namespace

MessageCommandHandler::MessageCommandHandler(MessageWindowState& window,
                                             MessageOperations* operations)
    : window_(window), operations_(operations)
{
}

// The windows are destroyed here, while the popup objects behind them still exist; the members are
// freed only after this body. A popup the user has closed fails IsWindow and is passed over.
MessageCommandHandler::~MessageCommandHandler()
{
    for (auto& popup : popups_) {
        if (IsWindow(popup.first)) DestroyWindow(popup.first);
    }
}

bool MessageCommandHandler::MayEdit(int32_t sender)
{
    MessageListModel& model = window_.Model();
    return MayEditMessage(sender, model.FindStore(sender) != nullptr, window_.UserId(),
                          model.LinkUsers());
}

void MessageCommandHandler::Command(unsigned id)
{
    // The row may be the empty one after the last message. CopyListRecord then fails, which ends
    // the commands that need a record.
    const int row = window_.SelectedRow();
    switch (MessageActionOf(id)) {
    case MessageAction::kNewMessage: NewMessage(); break;
    case MessageAction::kChangeMessage: ChangeOrView(row); break;
    case MessageAction::kDeleteMessage: DeleteMessage(row); break;
    case MessageAction::kAnswer: {
        MessageRecord copy;
        if (!window_.Model().CopyListRecord(row, &copy)) return;
        Answer(copy);
        // Answer may have reloaded the list, so the row is looked up again from the copy. A record
        // no longer listed puts the selection on the empty row.
        window_.SelectRecord(copy);
        break;
    }
    case MessageAction::kDeleteAnswer: DeleteAnswer(row); break;
    case MessageAction::kDisplayPeriod: DisplayPeriod(); break;
    case MessageAction::kMail:
    case MessageAction::kNone: break;
    }
}

void MessageCommandHandler::ContextMenu(int x, int y, bool overRow)
{
    MessageMenuFacts facts;
    facts.overRow = overRow;
    facts.side = window_.SelectedSide();
    MessageRecord* record =
        overRow ? window_.Model().GetListRecord(window_.SelectedRow()) : nullptr;
    // A row without a record gets the menu of the empty area, and the facts about a record keep
    // their defaults.
    if (record == nullptr) facts.overRow = false;
    if (record != nullptr) {
        facts.kind = record->GetKind();
        // A reply time of 0 means that the message has no answer yet.
        facts.hasAnswer = record->GetReplyTime().GetValue() != 0;
        facts.mayEdit = MayEdit(record->GetSenderId());
    }
    facts.mailOn = window_.MailOn();
    PopupMenu menu(window_.Instance());
    if (!menu.Create()) return;
    for (const MessageMenuLine& line : MessageMenuLines(facts)) {
        if (line.command == 0) {
            menu.AddSeparator();
        } else {
            menu.AddCommand(line.greyed ? MF_GRAYED | MF_DISABLED : 0, line.command);
        }
    }
    // The click comes in client coordinates, but a tracked menu is placed in screen coordinates.
    POINT point = {x, y};
    ClientToScreen(window_.GetHwnd(), &point);
    menu.Track(window_.GetHwnd(), point.x, point.y, TPM_RIGHTBUTTON, nullptr);
}

void MessageCommandHandler::Open(int row, int side)
{
    MessageListModel& model = window_.Model();
    // Rows are numbered from 0, so with 5 messages row 5 is the empty row below them, and opening
    // it starts a new message.
    if (row >= model.GetListCount()) {
        NewMessage();
        return;
    }
    const MessageRecord* record = model.GetListRecord(row);
    // The window offers a row to its mail commands first; a mail that still arrives here is left
    // alone.
    if (record == nullptr || record->IsMail()) return;
    if (side == 0) {
        ChangeOrView(row);
        return;
    }
    MessageRecord copy;
    if (!model.CopyListRecord(row, &copy)) return;
    Answer(copy);
}

void MessageCommandHandler::Delete(int row, int side)
{
    if (side == 0) {
        DeleteMessage(row);
        return;
    }
    const MessageRecord* record = window_.Model().GetListRecord(row);
    if (record != nullptr && record->GetKind() != MessageRecord::kKindMailToSend) DeleteAnswer(row);
}

// The notice's record is const, while Answer writes the reply into the record it is given, so it
// works on a copy.
void MessageCommandHandler::AnswerUrgent(const MessageRecord& record)
{
    MessageRecord copy;
    record.CopyTo(&copy);
    Answer(copy);
}

void MessageCommandHandler::NewMessage()
{
    window_.HoldTimer();
    MessageRecord record;
    record.SetSenderId(window_.UserId());
    std::vector<int32_t> receivers;
    MessageSettings& settings = window_.Settings();
    INT_PTR result = 0;
    // The choice is read inside the block because the dialog context, which holds it, ends there.
    // record and receivers are declared outside and outlive the dialog that fills them.
    int choice = -1;
    {
        MessageDialogContext context(window_.Instance(), window_.Host(), window_.GetHwnd(), record,
                                     receivers, window_.UserId(), settings.deleteTerm);
        if (!context.Created()) {
            window_.ResumeTimer();
            return;
        }
        result = context.Run(window_.GetHwnd());
        choice = context.GetDeadlineChoice();
    }
    // Only result 1 with at least one receiver stores anything, which also makes receivers.back()
    // below valid.
    if (result == 1 && !receivers.empty()) {
        // The deadline picked now becomes the term that the next new message starts with.
        settings.deleteTerm = DeadlineChoices::NextDeleteTerm(settings.deleteTerm, choice);
        std::vector<int32_t> failures;
        if (operations_) operations_->WriteNewMessage(receivers, &failures, record);
        // When each write succeeded but none of the receivers is in the current selection, the
        // user is told so, as the new message would otherwise seem to be missing from the list.
        if (failures.empty() && !window_.Model().AnySelected(receivers))
            NoticeContext(window_.Instance(), window_.Host()).ShowNotShowable();
        // One entry is written per receiver and the record keeps the keys of the last write, so
        // the last receiver is set to match before the row is looked up.
        record.SetReceiverId(receivers.back());
        window_.Reload();
        window_.SelectRecord(record);
    }
    window_.RefreshView();
    window_.ResumeTimer();
}

void MessageCommandHandler::ChangeOrView(int row)
{
    MessageListModel& model = window_.Model();
    MessageRecord copy;
    if (!model.CopyListRecord(row, &copy) || copy.IsMail()) return;
    window_.HoldTimer();
    MessageStore* store = model.FindStore(copy.GetSenderId());
    // Without a store for the sender, or without the right to edit, the message is only shown. The
    // view popup is not modal, so the timer resumes at once.
    if (store == nullptr || !MayEdit(copy.GetSenderId())) {
        View(copy);
        window_.ResumeTimer();
        return;
    }
    // The position is negative when the store has no such entry; then nothing is changed and only
    // the view is refreshed.
    const int position = store->FindEntry(copy);
    if (position >= 0) ChangeMessages(copy, *store, position);
    window_.RefreshView();
    window_.ResumeTimer();
}

// The entries of the copy's sending: this user's own, or all of them when he writes for the
// user he is secretary of.
void MessageCommandHandler::ChangeMessages(MessageRecord& copy, MessageStore& store, int position)
{
    int first = position;
    int last = position;
    // Widens the position to the run of entries with the same sent time and send tick, both ends
    // included. If position 7 belongs to a sending stored at 6 to 9, first becomes 6, last 9, and
    // the loop visits four entries.
    store.FindSameSend(copy.GetSentTime().GetValue(), copy.GetSendTick(), position, &first, &last);
    const bool forOther = copy.GetSenderId() != window_.UserId();
    std::vector<const MessageRecord*> entries;
    std::vector<int32_t> receivers;
    for (int p = first; p <= last; ++p) {
        const MessageRecord* entry = store.GetRecord(store.GetOrdered(p));
        if (entry == nullptr) continue;
        if (!forOther && entry->GetSenderId() != window_.UserId()) continue;
        entries.push_back(entry);
        receivers.push_back(entry->GetReceiverId());
    }
    // Taken before the dialog, which edits the copy itself. The remembered delete term moves on
    // only when the validity really changed.
    const int32_t oldValidity = copy.GetValidity();
    MessageChangeContext context(window_.Instance(), window_.Host(), window_.GetHwnd(), copy,
                                 receivers, window_.Painter().DatePattern(),
                                 window_.Painter().EraOffset());
    if (context.Run(window_.GetHwnd()) != 1) return;
    MessageSettings& settings = window_.Settings();
    if (copy.GetValidity() != oldValidity)
        settings.deleteTerm =
            DeadlineChoices::NextDeleteTerm(settings.deleteTerm, context.GetDeadlineChoice());
    // The records of the store change with the writes: the entries are copied first.
    std::vector<std::unique_ptr<MessageRecord>> held;
    for (const MessageRecord* entry : entries) {
        held.push_back(std::make_unique<MessageRecord>());
        entry->CopyTo(held.back().get());
    }
    std::vector<const MessageRecord*> kept;
    // kept holds bare pointers into held, which has to outlive the ChangeSending call.
    for (const auto& entry : held) kept.push_back(entry.get());
    const int changed = operations_ ? operations_->ChangeSending(kept, store, copy) : 0;
    window_.Reload();
    // A sending deleted meanwhile leaves nothing to keep in view: the list starts at its top.
    if (changed == MessageWrites::kSendingGone) {
        window_.SelectTop();
        return;
    }
    window_.SelectRecord(copy);
}

std::string MessageCommandHandler::SenderTitle(const MessageRecord& record, const char* tail) const
{
    // A missing sender name counts as empty, because building a std::string from null is
    // undefined.
    std::string title = std::string(record.GetSenderName() ? record.GetSenderName() : "") + "(" +
                        record.GetSenderSection() + ")" + tail;
    // A Shift-JIS character can take two bytes, so the cut length comes from WholeLength instead
    // of being a plain 255.
    return title.substr(0, ShiftJisCut::WholeLength(title.c_str(), kTitleBytes - 1));
}

void MessageCommandHandler::KeepPopup(std::unique_ptr<MessagePopup> popup, HWND window)
{
    // The objects of popups closed since are let go.
    for (size_t i = popups_.size(); i-- > 0;) {
        // Going from the back, an erase shifts only entries that were already checked, so none is
        // skipped. A closed popup's object stays until the next popup is kept or the handler ends.
        if (!IsWindow(popups_[i].first))
            popups_.erase(popups_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    popups_.emplace_back(window, std::move(popup));
}

void MessageCommandHandler::View(MessageRecord& record)
{
    const int32_t k1 = record.GetMessageKey1();
    const int32_t k2 = record.GetMessageKey2();
    const int32_t k3 = record.GetMessageKey3();
    for (auto& popup : popups_) {
        // The three keys identify the message. If one of the open popups already shows it, that
        // one is activated and no second window is made.
        if (IsWindow(popup.first) && MessagePopup::Activate(popup.first, k1, k2, k3) == 1) return;
    }
    auto popup = std::make_unique<MessagePopup>();
    const std::string title = SenderTitle(record, kViewTail);
    HWND shown = popup->Create(window_.Instance(), window_.GetHwnd(), title.c_str(),
                               record.GetText() ? record.GetText() : "", k1, k2, k3, 0);
    if (shown == nullptr) return;
    // The handle goes into the list's own record, not the copy, which is gone after the command.
    // The selected row may be the empty one, hence the null check.
    MessageRecord* row = window_.Model().GetListRecord(window_.SelectedRow());
    if (row != nullptr) row->SetPopupWindow(shown);
    // Without this the popup object would be freed on return while its window is still open.
    KeepPopup(std::move(popup), shown);
}

void MessageCommandHandler::Answer(MessageRecord& record)
{
    if (window_.Model().FindStore(record.GetSenderId()) == nullptr) {
        NoticeContext(window_.Instance(), window_.Host()).ShowSenderRemoved();
        return;
    }
    window_.HoldTimer();
    // Read before the dialog can change the record. WriteAnswer uses it to tell a change of an
    // earlier answer (not 0) from a new one (0).
    const int32_t previous = record.GetReplyTime().GetValue();
    const bool minimised = IsIconic(window_.Host()) != 0;
    MessagePopup popup;
    const std::string title = SenderTitle(record, kFromTail);
    HWND shown = popup.Create(window_.Instance(), window_.GetHwnd(), title.c_str(),
                              record.GetText() ? record.GetText() : "", record.GetMessageKey1(),
                              record.GetMessageKey2(), record.GetMessageKey3(), minimised ? 2 : 1);
    // Result 2 is IDCANCEL: the answer is dropped, with no write and no reload.
    INT_PTR result = 2;
    {
        // The dialog is placed over the message's popup. If that could not be created it goes over
        // this window, or over the desktop when the host is minimised and its child has no visible
        // place.
        HWND over = shown ? shown : (minimised ? GetDesktopWindow() : window_.GetHwnd());
        ReplyDialogContext context(window_.Instance(), window_.Host(), over, record);
        result = context.Run(window_.GetHwnd());
    }
    // The user may have closed the popup while the dialog was open, so the handle is checked
    // again.
    if (shown && IsWindow(shown)) SendMessageA(shown, WM_CLOSE, 0, 0);
    if (result != 2) {
        record.SetAnsweredBy(window_.UserId());
        if (operations_) operations_->WriteAnswer(record, previous);
        window_.Reload();
    }
    window_.ResumeTimer();
}

void MessageCommandHandler::DeleteMessage(int row)
{
    MessageListModel& model = window_.Model();
    MessageRecord copy;
    if (!model.CopyListRecord(row, &copy)) return;
    window_.HoldTimer();
    MessageStore* sender = model.FindStore(copy.GetSenderId());
    NoticeContext notices(window_.Instance(), window_.Host());
    // The refusal applies only while the sender still has a store. A message whose sender has none
    // goes on to the receiver's store below, whoever the user is.
    if (sender != nullptr && !MayEdit(copy.GetSenderId())) {
        notices.ShowNotOwnDelete();
        window_.ResumeTimer();
        return;
    }
    MessageStore* store = sender;
    int position = store ? store->FindEntry(copy) : -1;
    // The sender's store comes first; the receiver's is tried when the sender has no store or the
    // entry is not in it. If neither has it, the command ends without a question.
    if (position < 0) {
        store = model.FindStore(copy.GetReceiverId());
        position = store ? store->FindEntry(copy) : -1;
    }
    if (position < 0) {
        window_.ResumeTimer();
        return;
    }
    const bool mail = copy.IsMail();
    const std::string text =
        notices.LoadText(mail ? IDS_QUELM_DELETE_MAIL_ASK : IDS_QUELM_DELETE_ASK) +
        NoticeTexts::Excerpt(mail ? copy.GetSubject() : copy.GetText()) +
        notices.LoadText(IDS_QUELM_DELETE_ASK_END);
    if (notices.ShowIconBox(text.c_str(), notices.LoadText(IDS_QUELM_DELETE_CAPTION).c_str()) ==
        IDOK) {
        int first = position;
        int last = position;
        // Deleting covers the whole sending in the store found, not just the selected row: a
        // message sent to three receivers is three entries there.
        store->FindSameSend(copy.GetSentTime().GetValue(), copy.GetSendTick(), position, &first,
                            &last);
        std::vector<MessageRecord*> sending;
        for (int p = first; p <= last; ++p)
            sending.push_back(store->GetRecord(store->GetOrdered(p)));
        const std::vector<MessageRecord*> entries = EntriesAsWritten(copy, sending);
        if (operations_) operations_->DeleteWithProgress(entries, *store);
        window_.Reload();
        window_.RefreshView();
    }
    // Reached after a declined question too. It runs before the resume, so this window's own timer
    // is still stopped when the host fires the timers.
    FetchAndFire(window_.Host());
    window_.ResumeTimer();
}

void MessageCommandHandler::DeleteAnswer(int row)
{
    MessageListModel& model = window_.Model();
    MessageRecord copy;
    if (!model.CopyListRecord(row, &copy)) return;
    window_.HoldTimer();
    // Without an answer there is nothing to delete, and no question is asked.
    if (copy.GetReplyTime().GetValue() != 0) {
        NoticeContext notices(window_.Instance(), window_.Host());
        const bool mail = copy.GetKind() == MessageRecord::kKindReceivedMail;
        const std::string text =
            notices.LoadText(mail ? IDS_QUELM_DELETE_REPLY_MAIL_ASK : IDS_QUELM_DELETE_REPLY_ASK) +
            NoticeTexts::Excerpt(mail ? copy.GetReplySubject() : copy.GetReplyText()) +
            notices.LoadText(IDS_QUELM_DELETE_REPLY_ASK_END);
        MessageStore* store = model.FindStore(copy.GetSenderId());
        if (store == nullptr) store = model.FindStore(copy.GetReceiverId());
        // The store is tested first, so the question appears only when there is a store to delete
        // from.
        if (store != nullptr &&
            notices.ShowIconBox(text.c_str(),
                                notices.LoadText(IDS_QUELM_DELETE_REPLY_CAPTION).c_str()) == IDOK) {
            if (operations_) operations_->DeleteAnswer(*store, copy);
            window_.Reload();
            // Only the answer was deleted, so the message can still be found and its row is
            // selected again.
            window_.SelectRecord(copy);
        }
    }
    window_.ResumeTimer();
}

void MessageCommandHandler::DisplayPeriod()
{
    MessageListModel& model = window_.Model();
    DisplayPeriodDialogContext context(window_.Instance(), window_.Host(), window_.GetHwnd(),
                                       model.GetDisplayDays());
    if (context.Run(window_.GetHwnd()) == 1) {
        // The reload runs with the old period; ShowDisplayDays then sets the new one, rebuilds the
        // rows and goes to the top of the list, unless the model does not take the value.
        window_.Reload();
        window_.ShowDisplayDays(context.GetDisplayPeriod());
    }
    window_.RefreshView();
}
