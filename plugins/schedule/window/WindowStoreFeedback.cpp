/*
 * Turns the callbacks of the store and the column model into modal boxes and dialogs on the owner
 * window, worded from string resources. Questions and dialogs reduce the user's answer to 1 for
 * agreement and 0 for anything else. The one piece of state kept between calls is the cursor that
 * SetBusy saves, so its busy and idle calls must come in pairs and not nest.
 */
#include "plugins/schedule/window/WindowStoreFeedback.h"

#include "foundation/MessageBoxSeam.h"
#include "plugins/schedule/window/AppointmentDialog.h"
#include "plugins/schedule/window/DravikResources.h"
#include "plugins/schedule/window/ScheduleStrings.h"

void WindowStoreFeedback::SetBusy(int busy)
{
    if (busy) {
        saved_ = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    } else {
        // The saved cursor is null when none was set before, or when no busy call came first; the
        // arrow then stands in, since SetCursor(nullptr) would remove the cursor from the screen.
        SetCursor(saved_ != nullptr ? saved_ : LoadCursor(nullptr, IDC_ARROW));
        saved_ = nullptr;
    }
}

void WindowStoreFeedback::AlreadyDeleted()
{
    ShowMessageBox(owner_, LoadScheduleString(instance_, IDS_DRAVIK_ALREADY_DELETED).c_str(),
                   LoadScheduleString(instance_, IDS_DRAVIK_STORE_CAPTION).c_str(),
                   MB_TASKMODAL | MB_ICONINFORMATION);
}

void WindowStoreFeedback::Tell(Notice notice)
{
    // Any notice other than the two result ones gets the frozen change text.
    const UINT text = notice == kFrozenCreateResult   ? IDS_DRAVIK_FROZEN_CREATE_RESULT
                      : notice == kFrozenChangeResult ? IDS_DRAVIK_FROZEN_CHANGE_RESULT
                                                      : IDS_DRAVIK_FROZEN_CHANGE;
    ShowMessageBox(owner_, LoadScheduleString(instance_, text).c_str(),
                   LoadScheduleString(instance_, IDS_DRAVIK_FROZEN_CAPTION).c_str(),
                   MB_TASKMODAL | MB_ICONINFORMATION);
}

// A folder that could not be written is no failing server: its box names no cause.
int WindowStoreFeedback::AskRetry(Failure failure, Cause cause)
{
    // The failure's value indexes both tables, so their entries must keep the order of the Failure
    // values, and a new value needs an entry in each.
    static const UINT kServerTexts[] = {
        IDS_DRAVIK_CREATE_FAILED,        IDS_DRAVIK_CHANGE_FAILED,
        IDS_DRAVIK_DELETE_FAILED,        IDS_DRAVIK_RESULT_CREATE_FAILED,
        IDS_DRAVIK_RESULT_CHANGE_FAILED, IDS_DRAVIK_RESULT_DELETE_FAILED};
    static const UINT kFolderTexts[] = {
        IDS_DRAVIK_CREATE_REFUSED,        IDS_DRAVIK_CHANGE_REFUSED,
        IDS_DRAVIK_DELETE_REFUSED,        IDS_DRAVIK_RESULT_CREATE_REFUSED,
        IDS_DRAVIK_RESULT_CHANGE_REFUSED, IDS_DRAVIK_RESULT_DELETE_REFUSED};
    const UINT text = cause == kFolderRefused ? kFolderTexts[failure] : kServerTexts[failure];
    const int answer =
        ShowMessageBox(owner_, LoadScheduleString(instance_, text).c_str(),
                       LoadScheduleString(instance_, IDS_DRAVIK_FAILURE_CAPTION).c_str(),
                       MB_TASKMODAL | MB_RETRYCANCEL | MB_ICONERROR);
    // Only Retry gives 1; every other answer tells the caller to give up.
    return answer == IDRETRY ? 1 : 0;
}

int WindowStoreFeedback::AskMakePublic()
{
    const int answer =
        ShowMessageBox(owner_, LoadScheduleString(instance_, IDS_DRAVIK_COPY_PUBLIC).c_str(),
                       LoadScheduleString(instance_, IDS_DRAVIK_FAILURE_CAPTION).c_str(),
                       MB_TASKMODAL | MB_OKCANCEL | MB_ICONWARNING);
    return answer == IDOK ? 1 : 0;
}

void WindowStoreFeedback::NudgeCursor()
{
    POINT cursor;
    // Putting the cursor back where it already stands moves nothing, but prompts Windows to let
    // the window beneath choose the cursor shape again. Without a position to read, cursor is
    // unset and must not be used.
    if (GetCursorPos(&cursor)) SetCursorPos(cursor.x, cursor.y);
}

// The host's main window is the schedule window's parent; the dialogs hold its timers.
int WindowStoreFeedback::EditAppointment(AppointmentForm& form)
{
    AppointmentDialog dialog(instance_, owner_, GetParent(owner_), form);
    return dialog.DoModal() == IDOK ? 1 : 0;
}

int WindowStoreFeedback::EditResult(AppointmentForm& form)
{
    ResultDialog dialog(instance_, owner_, GetParent(owner_), form);
    return dialog.DoModal() == IDOK ? 1 : 0;
}
