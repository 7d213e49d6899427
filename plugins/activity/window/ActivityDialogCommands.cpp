/*
 * Carries out the activity window's commands that need a dialog, the clipboard or the printer.
 * Command picks the handler; create, change, cut and paste each prepare an ActivityItem and end in
 * Store, which passes it to the store cycle and then brings the list up to date. The edit, view
 * and deadline dialogs run inside a SessionHold whose block closes before AfterDialog redraws the
 * list. The parties confirmed in one edit dialog are kept in next_ and handed to the following
 * one. window_ is null until SetWindow is called, and the dialogs and the clipboard calls use it.
 */
#include "plugins/activity/window/ActivityDialogCommands.h"

#include "plugins/activity/model/ActivityClipBlock.h"
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/ActivityCommand.h"
#include "plugins/activity/model/ActivityEditRules.h"
#include "plugins/activity/model/ActivitySession.h"
#include "plugins/activity/window/ActivityClipboard.h"
#include "plugins/activity/window/ActivityList.h"
#include "plugins/activity/window/ActivityPrintJob.h"
#include "plugins/activity/window/ActivityViewDialog.h"
#include "plugins/activity/window/DeadlineDialog.h"
#include "plugins/activity/window/SessionHold.h"

ActivityDialogCommands::ActivityDialogCommands(HINSTANCE instance, HWND host,
                                               ActivitySession& session, ActivityList& list,
                                               ActivityFeedback& feedback,
                                               const ActivityClock& clock,
                                               const ActivityPrintSources& print)
    : instance_(instance),
      host_(host),
      session_(session),
      list_(list),
      feedback_(feedback),
      clock_(clock),
      print_(print),
      cycle_(session, feedback)
{
    // Requester and worker both start as the session's own section and user; each OK in the edit
    // dialog, for a change as well as for a new activity, replaces all four ids.
    next_ = {session.GetSection(), session.GetUser(), session.GetSection(), session.GetUser()};
}

void ActivityDialogCommands::Command(int command, LPARAM lParam)
{
    switch (command) {
    case ActivityCommand::kCut: Cut(); break;
    case ActivityCommand::kCopy: Copy(); break;
    case ActivityCommand::kCreate: Create(); break;
    case ActivityCommand::kChange: {
        const ActivityItem* row = list_.CursorItem();
        if (row == nullptr) break;
        // An activity the user may not edit still opens, but in the read-only view.
        if (!MayEdit(*row)) {
            View(*row);
            break;
        }
        Change(*row, session_.Collection().HasLabel(row->Key()));
        break;
    }
    // lParam is a pointer to an ActivityItem, and zero means there is nothing to edit. The request
    // comes from a label, so labelled is true without asking the collection.
    case ActivityCommand::kLabelEdit:
        // The label's own copy: the label may go while the dialog is open.
        if (lParam != 0) Change(ActivityItem(*reinterpret_cast<const ActivityItem*>(lParam)), true);
        break;
    case ActivityCommand::kPaste: Paste(); break;
    case ActivityCommand::kDeadline: Deadline(); break;
    case ActivityCommand::kPrint: Print(); break;
    case ActivityCommand::kPrintSettings: PrintSettings(); break;
    default: break;
    }
}

bool ActivityDialogCommands::MayEdit(const ActivityItem& item)
{
    return session_.Rights().MayEdit(item.Data().requester.user, item.Data().worker.user);
}

// Returns 0 without touching the clipboard when the cursor is on the empty row or the activity may
// not be edited, otherwise the clipboard's own result. Cut depends on that 0 to leave the activity
// alone.
int ActivityDialogCommands::Copy()
{
    const ActivityItem* row = list_.CursorItem();
    if (row == nullptr || !MayEdit(*row)) return 0;
    return ActivityClipboard::Copy(window_, row->Data());
}

// Copied, then deleted without a question; kept when the copy failed, or it would be lost.
void ActivityDialogCommands::Cut()
{
    if (session_.Collection().RowCount() == 0 || !Copy()) return;
    // A non-zero result from Copy means the cursor is on an activity, so row needs no null check
    // here.
    const ActivityItem* row = list_.CursorItem();
    // The deleted state goes into a copy; this method does not write to the collection's own row,
    // it leaves the outcome to Store.
    ActivityItem item = *row;
    ActivityItem::Values values = item.Data();
    values.state = ActivityItem::kDeleted;
    values.lastUpdate = 0;
    values.updatedBy = session_.GetUser();
    item.Set(nullptr, values, clock_.Now());
    Store(ActivityStoreCycle::kDelete, ActivityStoreCycle::kNoCompletion, false, &item, nullptr);
}

// The item starts with the session's user as requester, and nothing reaches Store unless Edit
// returns true.
void ActivityDialogCommands::Create()
{
    ActivityItem item;
    ActivityItem::Values values;
    values.requester.section = session_.GetSection();
    values.requester.user = session_.GetUser();
    item.Set(nullptr, values, clock_.Now());
    bool toDesktop = false;
    if (!Edit(&item, ActivityDialog::kCreate, false, &toDesktop)) return;
    Store(ActivityStoreCycle::kCreate, ActivityStoreCycle::kNoCompletion, toDesktop, &item,
          nullptr);
}

// A copy is edited and stored as the change of row; row itself stays as it is meanwhile.
void ActivityDialogCommands::Change(const ActivityItem& row, bool labelled)
{
    // Taken before the dialog runs: Store needs the values from before the edit, and row may refer
    // straight into the collection.
    const ActivityItem old = row;
    ActivityItem item = row;
    bool toDesktop = false;
    if (!Edit(&item, ActivityDialog::kChange, labelled, &toDesktop)) return;
    // A failure names what the change did to the completed box.
    ActivityStoreCycle::Completion completion = ActivityStoreCycle::kNoCompletion;
    // Only a difference counts: open before and completed now gives kComplete, completed before
    // and open now gives kUncomplete, and an untouched box leaves kNoCompletion.
    if (item.IsCompleted() != old.IsCompleted())
        completion =
            item.IsCompleted() ? ActivityStoreCycle::kComplete : ActivityStoreCycle::kUncomplete;
    Store(ActivityStoreCycle::kChange, completion, toDesktop, &item, &old);
}

bool ActivityDialogCommands::Edit(ActivityItem* item, int mode, bool labelled, bool* toDesktop)
{
    ActivityDialog::Setup setup;
    setup.mode = mode;
    setup.actsFor = session_.Rights().LinkedUsers();
    setup.toDesktop = labelled ? 1 : 0;
    setup.user = session_.GetUser();
    setup.ids = next_;
    INT_PTR result = 0;
    // Declared outside the hold's block because Chosen and ToDesktop are read after the hold has
    // ended.
    ActivityDialog dialog(instance_, window_, host_, session_.Org(), clock_);
    {
        SessionHold held(session_, host_, true);
        result = dialog.Run(item, setup);
    }
    // Runs after Cancel too, before the result is looked at, so the list and the focus are
    // restored whatever the answer was.
    AfterDialog();
    if (result != 1) return false;
    next_ = dialog.Chosen();
    *toDesktop = dialog.ToDesktop() != 0;
    return true;
}

void ActivityDialogCommands::View(const ActivityItem& item)
{
    // The dialog shows a copy, so it does not depend on the caller's item staying in place while
    // it is open.
    const ActivityItem shown = item;
    {
        SessionHold held(session_, host_, true);
        ActivityViewDialog(instance_, window_, clock_).Run(shown);
    }
    AfterDialog();
}

void ActivityDialogCommands::Deadline()
{
    DeadlineDialog dialog(instance_, window_);
    ActivityCollection& rows = session_.Collection();
    INT_PTR result = 0;
    {
        SessionHold held(session_, host_, true);
        result = dialog.Run(rows.GetDeadline());
    }
    // An unchanged deadline costs no rebuild. A new one must be set before the two rebuilds, and
    // AfterDialog comes last so that it draws the rebuilt rows.
    if (result == 1 && dialog.Deadline() != rows.GetDeadline()) {
        rows.SetDeadline(dialog.Deadline());
        rows.RebuildShown();
        rows.RebuildRows();
    }
    AfterDialog();
}

// Goes through the same checks as Paste and throws the values away, so the menu and the command
// follow one rule.
bool ActivityDialogCommands::CanPaste()
{
    ActivityItem::Values values;
    return ReadPastable(&values) == 1;
}

// Only on the empty row, and only what the menu would offer: a block that names the user or
// one he acts for (Ctrl+V too).
void ActivityDialogCommands::Paste()
{
    if (list_.CursorItem() != nullptr) return;
    ActivityItem::Values values;
    // Reads the clipboard again, since its contents may have changed after CanPaste was asked.
    if (ReadPastable(&values) != 1) return;
    ActivityItem item;
    item.Set(nullptr, values, clock_.Now());
    Store(ActivityStoreCycle::kCreate, ActivityStoreCycle::kNoCompletion, false, &item, nullptr);
}

// The checks run from reading the block to the period, and the first failure gives 0. The values
// may already be filled when a later check fails, so callers must go by the result alone.
int ActivityDialogCommands::ReadPastable(ActivityItem::Values* values)
{
    ActivityClipBlock block;
    if (ActivityClipboard::Read(window_, &block) != 1) return 0;
    if (block.ToValues(session_.Org(), session_.GetUser(), values) != 1) return 0;
    // What the dialog's OK would refuse is not pasted either.
    if (!block.PassesPartyCheck(session_.GetUser(), session_.Rights().LinkedUsers())) return 0;
    return ActivityEditRules::PassesDateCheck(values->start, values->end, clock_) ? 1 : 0;
}

void ActivityDialogCommands::Print()
{
    // Lives to the end of the method and so covers the whole run of the print job.
    SessionHold held(session_, host_, false);
    ActivityPrintJob(instance_, window_, print_).Run();
}

void ActivityDialogCommands::PrintSettings()
{
    SessionHold held(session_, host_, false);
    ActivityPrintJob(instance_, window_, print_).RunSettings();
}

void ActivityDialogCommands::Store(ActivityStoreCycle::Kind kind,
                                   ActivityStoreCycle::Completion completion, bool toDesktop,
                                   ActivityItem* item, const ActivityItem* old)
{
    const ActivityStoreCycle::Outcome outcome =
        cycle_.StoreItem(kind, completion, toDesktop, item, old);
    // A row of 0 or more puts the cursor on that activity; a negative one names no row, so the
    // list is only redrawn and the cursor is not sent anywhere.
    if (outcome.row >= 0) {
        list_.ShowItem(outcome.row);
    } else {
        list_.Refresh();
    }
}

void ActivityDialogCommands::AfterDialog()
{
    list_.Refresh();
    if (host_ != nullptr) SetFocus(host_);
}
