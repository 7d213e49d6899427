/*
 * Carries out delete, complete and un-complete on the list's cursor row or a clicked row, and
 * passes other commands to the dialogs. An edit checks the user's rights, works on a changed copy
 * of the row and hands that copy to Store, which runs the store cycle and then brings the list up
 * to date. Message boxes and the view dialog run inside a SessionHold. SetWindow has to be called
 * before commands arrive, since the boxes and ListCommand use that window.
 */
#include "plugins/activity/window/ActivityCommands.h"

#include "foundation/MessageBoxSeam.h"
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/ActivityCommand.h"
#include "plugins/activity/model/ActivitySession.h"
#include "plugins/activity/window/MirrelResources.h"
#include "plugins/activity/window/SessionHold.h"
#include "foundation/ResourceText.h"

#include <string>

namespace {

}  // namespace

// The references are kept here and in cycle_, so the objects behind them must outlive this one.
ActivityCommands::ActivityCommands(HINSTANCE instance, HWND host, ActivitySession& session,
                                   ActivityList& list, ActivityFeedback& feedback,
                                   ActivityDialogs& dialogs, const ActivityClock& clock)
    : instance_(instance),
      host_(host),
      session_(session),
      list_(list),
      feedback_(feedback),
      dialogs_(dialogs),
      clock_(clock),
      cycle_(session, feedback)
{
}

void ActivityCommands::SelectionChanged(WPARAM add, LPARAM id)
{
    session_.SelectionChanged(add, static_cast<int32_t>(id), &feedback_);
    list_.Refresh();
}

void ActivityCommands::Reload()
{
    session_.Reload();
    list_.Refresh();
}

void ActivityCommands::Command(int command, LPARAM lParam)
{
    switch (command) {
    case ActivityCommand::kDelete: Delete(); break;
    case ActivityCommand::kComplete: Complete(ActivityStoreCycle::kComplete); break;
    case ActivityCommand::kUncomplete: Complete(ActivityStoreCycle::kUncomplete); break;
    default: dialogs_.Command(command, lParam); break;
    }
}

void ActivityCommands::ListCommand(int command)
{
    // Sent, not posted, so the window has dealt with the command when this returns.
    SendMessageA(window_, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

bool ActivityCommands::MayEdit(const ActivityItem& item)
{
    return session_.Rights().MayEdit(item.Data().requester.user, item.Data().worker.user);
}

// Asked first; another's activity is refused. The activity is copied before the question, as
// the list may change while it is open.
void ActivityCommands::Delete()
{
    const ActivityItem* row = list_.CursorItem();
    if (row == nullptr) return;
    // The copy keeps the requester and the worker, so the rights check on it gives the same answer
    // as on the row.
    ActivityItem item = ChangedCopy(*row);
    if (!MayEdit(item)) {
        SessionHold held(session_, host_, false);
        ShowMessageBox(window_, LoadText(instance_, IDS_MIRREL_NOT_OWN_DELETE).c_str(),
                       LoadText(instance_, IDS_MIRREL_REFUSED_CAPTION).c_str(),
                       MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::string text = LoadText(instance_, IDS_MIRREL_DELETE_ASK_HEAD) + item.Data().title +
                             LoadText(instance_, IDS_MIRREL_DELETE_ASK_TAIL);
    int answer = IDCANCEL;
    {
        // The inner block ends the hold as soon as the box closes, before Store runs.
        SessionHold held(session_, host_, false);
        // Cancel is the default button, so a stray Enter deletes nothing.
        answer = ShowIconMessageBox(
            window_, text.c_str(), LoadText(instance_, IDS_MIRREL_DELETE_CAPTION).c_str(),
            MB_OKCANCEL | MB_DEFBUTTON2 | MB_TASKMODAL, instance_, IDI_MIRREL_DELETE);
    }
    if (answer != IDOK) return;
    // ChangedCopy marked the item as changed, so the deleted state has to be set after it.
    item.SetState(ActivityItem::kDeleted);
    Store(ActivityStoreCycle::kDelete, ActivityStoreCycle::kNoCompletion, &item);
}

void ActivityCommands::Complete(ActivityStoreCycle::Completion completion)
{
    const ActivityItem* row = list_.CursorItem();
    // Unlike Delete, this drops a command on another's activity without a message.
    if (row == nullptr || !MayEdit(*row)) return;
    ActivityItem item = ChangedCopy(*row);
    item.ToggleCompleted();
    Store(ActivityStoreCycle::kChange, completion, &item);
}

void ActivityCommands::CheckClicked(int row)
{
    // The row is checked before RowAt is asked, so a click outside the rows does nothing.
    if (row < 0 || row >= session_.Collection().RowCount()) return;
    const ActivityItem& clicked = *session_.Collection().RowAt(row);
    if (!MayEdit(clicked)) {
        // A check cell the user may not change opens the activity for viewing instead.
        View(clicked);
        return;
    }
    ActivityItem item = ChangedCopy(clicked);
    // Read before the toggle: a completed item is to be un-completed, an open one completed.
    const ActivityStoreCycle::Completion completion =
        item.IsCompleted() ? ActivityStoreCycle::kUncomplete : ActivityStoreCycle::kComplete;
    item.ToggleCompleted();
    Store(ActivityStoreCycle::kChange, completion, &item);
}

void ActivityCommands::View(const ActivityItem& item)
{
    // The reference may point into the collection, which can change while the dialog is open, so
    // the dialog gets its own copy.
    const ActivityItem shown = item;
    SessionHold held(session_, host_, true);
    dialogs_.View(shown);
}

void ActivityCommands::Store(ActivityStoreCycle::Kind kind,
                             ActivityStoreCycle::Completion completion, ActivityItem* item)
{
    const ActivityStoreCycle::Outcome outcome =
        cycle_.StoreItem(kind, completion, false, item, nullptr);
    // A row from the store cycle is brought into view; a negative one means there is no row to
    // show, so the list is just refreshed.
    if (outcome.row >= 0) {
        list_.ShowItem(outcome.row);
    } else {
        list_.Refresh();
    }
}

ActivityItem ActivityCommands::ChangedCopy(const ActivityItem& item) const
{
    ActivityItem copy = item;
    // The edits go into a separate set of values and then into the copy, so the row in the list
    // stays as it was until the store.
    ActivityItem::Values values = item.Data();
    values.state = ActivityItem::kChanged;
    values.lastUpdate = 0;
    values.updatedBy = session_.GetUser();
    copy.Set(nullptr, values, clock_.Now());
    return copy;
}
