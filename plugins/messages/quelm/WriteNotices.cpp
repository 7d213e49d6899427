/*
 * Carries the user's side of a store write: boxes that ask or tell, a progress box, the wait
 * cursor, and the host's refresh afterwards. Questions come back as 1 for going ahead and 0 for
 * anything else. Progress runs from BeginProgress through StepProgress to EndProgress, while
 * BeginBusy and EndBusy may nest and must be paired.
 */
#include "WriteNotices.h"

#include "foundation/LogWriter.h"
#include "foundation/RecordKind.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/messages/window/NoticeContext.h"
#include "plugins/messages/window/QuelmResources.h"

namespace {

bool IsInformation(int noticeId)
{
    return noticeId == IDS_QUELM_ALREADY_DELETED || noticeId == IDS_QUELM_REPLY_ALREADY_DELETED;
}

}  // namespace

int WriteNotices::AskRetry(int noticeId)
{
    const int answer = NoticeContext(instance_, window_)
                           .ShowNotice(noticeId, IDS_QUELM_NOTICE_CAPTION, NoticeContext::kM5);
    return answer == IDRETRY ? 1 : 0;
}

void WriteNotices::Tell(int noticeId)
{
    const UINT flags = IsInformation(noticeId) ? NoticeContext::kM4 : NoticeContext::kM6;
    NoticeContext(instance_, window_).ShowNotice(noticeId, IDS_QUELM_NOTICE_CAPTION, flags);
}

int WriteNotices::AskDeleteExpired()
{
    return NoticeContext(instance_, host_).AskDeleteExpired() == IDYES ? 1 : 0;
}

void WriteNotices::BeginProgress(int captionId, int total)
{
    EndProgress();
    const NoticeContext texts(instance_, window_);
    progress_.reset(new ProgressDialog(instance_, window_, total, texts.LoadText(captionId).c_str(),
                                       texts.LoadText(IDS_QUELM_PROCESSING).c_str()));
    progressWindow_ = progress_->Create(IDD_QUELM_PROGRESS);
    // When no window could be made the handle stays null, so StepProgress does nothing and the
    // write goes on without a box.
    if (progressWindow_ != nullptr) ShowWindow(progressWindow_, SW_SHOW);
}

void WriteNotices::StepProgress(int done)
{
    if (progressWindow_ != nullptr)
        SendMessageA(progressWindow_, ProgressDialog::UM_PROGRESS_STEP, 0, done);
}

void WriteNotices::EndProgress()
{
    if (progressWindow_ != nullptr) DestroyWindow(progressWindow_);
    // With the handle cleared a second call does nothing, which BeginProgress and the destructor
    // rely on.
    progressWindow_ = nullptr;
    progress_.reset();
}

void WriteNotices::BeginBusy()
{
    const HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    // Only the outermost call keeps the cursor: at a nested one busy_ is already 1 and the
    // previous cursor is the hourglass itself.
    if (busy_++ == 0) previousCursor_ = previous;
}

void WriteNotices::EndBusy()
{
    if (busy_ > 0 && --busy_ == 0) SetCursor(previousCursor_);
}

void WriteNotices::FetchAndFire()
{
    // SendMessageA returns once the host has handled the message, so the fetch comes before the
    // timers and the flag covers the whole firing.
    SendMessageA(host_, MainWindowMessage::UM_FETCH_UPDATES, kRecordKindMessage, 0);
    *firing_ = true;
    SendMessageA(host_, MainWindowMessage::UM_FIRE_TIMERS, 0, 0);
    *firing_ = false;
}

void WriteNotices::Log(const std::string& line)
{
    LogWriter(1).Write("%s", line.c_str());
}
