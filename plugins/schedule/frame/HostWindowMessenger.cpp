/*
 * Shows the hourglass during store work and tells the user in a modal box that a record is already
 * deleted.
 */
#include "plugins/schedule/frame/HostWindowMessenger.h"

#include "foundation/MessageBoxSeam.h"
#include "plugins/schedule/frame/DravikResources.h"
#include "plugins/schedule/frame/ScheduleStrings.h"

void WindowStoreFeedback::SetBusy(int busy)
{
    if (busy) {
        // SetCursor returns the cursor it replaces, or null when there was none; the restore then
        // falls back to the arrow.
        saved_ = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    } else {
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
