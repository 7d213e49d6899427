/*
 * Supplies the data work with texts from the string table and with a progress dialog owned by the
 * activity window. A text's number is the index into kTexts, so the table must keep the order of
 * the enum. BeginProgress, StepProgress and EndProgress share progressWindow_, which is null while
 * there is no dialog to report to.
 */
#include "plugins/activity/window/WindowFeedback.h"

#include "plugins/activity/window/MirrelResources.h"
#include "plugins/shared/progress/ProgressDialog.h"
#include "foundation/ResourceText.h"

namespace {

// The string of each text.
const UINT kTexts[] = {
    IDS_MIRREL_GONE,
    IDS_MIRREL_GONE_CAPTION,
    IDS_MIRREL_STORE_CAPTION,
    IDS_MIRREL_CREATE_FAILED,
    IDS_MIRREL_CHANGE_FAILED,
    IDS_MIRREL_DELETE_FAILED,
    IDS_MIRREL_COMPLETE_FAILED,
    IDS_MIRREL_UNCOMPLETE_FAILED,
    IDS_MIRREL_ERASED,
    IDS_MIRREL_ERASED_CAPTION,
    IDS_MIRREL_HIDDEN,
    IDS_MIRREL_HIDDEN_CAPTION,
    IDS_MIRREL_CREATE_REFUSED,
    IDS_MIRREL_CHANGE_REFUSED,
    IDS_MIRREL_DELETE_REFUSED,
    IDS_MIRREL_COMPLETE_REFUSED,
    IDS_MIRREL_UNCOMPLETE_REFUSED,
};
// This checks the count only; two swapped entries would still compile and show the wrong texts.
static_assert(sizeof kTexts / sizeof kTexts[0] == ActivityFeedback::kUncompleteRefused + 1,
              "a string for every text");

}  // namespace

WindowFeedback::WindowFeedback(HINSTANCE instance) : instance_(instance) {}

WindowFeedback::~WindowFeedback()
{
    EndProgress();
}

std::string WindowFeedback::TextOf(Text text)
{
    return LoadText(instance_, kTexts[text]);
}

void WindowFeedback::SetBusy(int busy)
{
    if (busy) {
        if (busy_++ == 0) saved_ = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        return;
    }
    if (busy_ > 0 && --busy_ == 0) SetCursor(saved_);
}

void WindowFeedback::BeginProgress(int total)
{
    // A dialog left from an earlier run goes first, so two never stand side by side.
    EndProgress();
    progress_.reset(new ProgressDialog(instance_, window_, total,
                                       LoadText(instance_, IDS_MIRREL_PROGRESS_CAPTION).c_str(),
                                       LoadText(instance_, IDS_MIRREL_PROGRESS_PREFIX).c_str()));
    progressWindow_ = progress_->Create(IDD_MIRREL_PROGRESS);
    // If the dialog could not be made, the work goes on and StepProgress drops its steps.
    if (progressWindow_ != nullptr) ShowWindow(progressWindow_, SW_SHOW);
}

void WindowFeedback::StepProgress(int done)
{
    if (progressWindow_ != nullptr)
        SendMessageA(progressWindow_, ProgressDialog::UM_PROGRESS_STEP, 0, done);
}

void WindowFeedback::EndProgress()
{
    // The window is destroyed while the object behind it still exists.
    if (progressWindow_ != nullptr) DestroyWindow(progressWindow_);
    progressWindow_ = nullptr;
    progress_.reset();
}
