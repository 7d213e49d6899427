/*
 * Shows progress in a modeless dialog whose count line is painted by hand and whose bar is a child
 * control. Create passes the object in lParam, which is how the static procedure reaches it, so
 * the object must outlive the window. WM_INITDIALOG builds the bar and the first text; each
 * UM_PROGRESS_STEP then renews the text, moves the bar and repaints. text_ joins the two halves:
 * OnStep writes it and OnPaint draws it.
 */
#include "plugins/shared/progress/ProgressDialog.h"

#include "foundation/DialogContextOf.h"
#include "plugins/shared/dialogs/DialogCenterer.h"

#include <commctrl.h>

namespace {

const int kBarId = 1;
const int kBarMargin = 10;
const int kBarHeight = 15;
const int kBarBottomGap = 25;

}  // namespace

// A null caption or prefix becomes an empty text, since a std::string must not be built from null.
ProgressDialog::ProgressDialog(HINSTANCE instance, HWND owner, int total, const char* caption,
                               const char* prefix)
    : instance_(instance),
      owner_(owner),
      total_(total),
      caption_(caption != nullptr ? caption : ""),
      prefix_(prefix != nullptr ? prefix : "")
{
}

HWND ProgressDialog::Create(int templateId)
{
    // WM_INITDIALOG is handled inside this call, so the bar is already there to be stepped when it
    // returns.
    return CreateDialogParamA(instance_, MAKEINTRESOURCEA(templateId), owner_, ProgressDlgProc,
                              reinterpret_cast<LPARAM>(this));
}

void ProgressDialog::Release()
{
    // With text_ empty OnPaint draws no line, though a later step would build one again without
    // the prefix.
    text_.clear();
    caption_.clear();
    prefix_.clear();
}

std::string ProgressDialog::CountText(const std::string& prefix, int done, int total)
{
    return prefix + std::to_string(done) + "/" + std::to_string(total);
}

void ProgressDialog::PrepareBar(HWND bar, int total)
{
    SendMessageA(bar, PBM_SETPOS, 0, 0);
    SendMessageA(bar, PBM_SETRANGE32, 0, total);
    SendMessageA(bar, PBM_SETSTEP, 1, 0);
}

std::string ProgressDialog::SetCountText(int done)
{
    text_ = CountText(prefix_, done, total_);
    return text_;
}

INT_PTR CALLBACK ProgressDialog::ProgressDlgProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam)
{
    auto* dialog = DialogContextOf<ProgressDialog>(hwnd, msg, lParam);
    // Messages can arrive before WM_INITDIALOG has supplied the object; 0 leaves them to the
    // dialog's default handling.
    if (dialog == nullptr) return 0;
    if (msg == WM_INITDIALOG) return dialog->OnInitDialog(hwnd);
    switch (msg) {
    case UM_PROGRESS_STEP: return dialog->OnStep(hwnd, static_cast<int>(lParam));
    case WM_PAINT: return dialog->OnPaint(hwnd);
    case WM_DESTROY: EndDialog(hwnd, 0); return 0;
    default: return 0;
    }
}

INT_PTR ProgressDialog::OnInitDialog(HWND hwnd)
{
    DialogCenterer::CenterInWorkArea(hwnd, owner_);
    SetWindowTextA(hwnd, caption_.c_str());
    InitCommonControls();
    RECT client = {};
    GetClientRect(hwnd, &client);
    // The bar hangs from the bottom edge: in a client area of 200 by 80 it starts at (10, 55) and
    // is 180 wide.
    bar_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, kBarMargin,
                           client.bottom - kBarBottomGap, client.right - 2 * kBarMargin, kBarHeight,
                           hwnd, reinterpret_cast<HMENU>(kBarId), instance_, nullptr);
    SetCountText(0);
    PrepareBar(bar_, total_);
    return 1;
}

INT_PTR ProgressDialog::OnStep(HWND hwnd, int done)
{
    SetCountText(done);
    // The bar moves by one whatever done says, while the text shows done itself, so the two agree
    // only if one message is sent for each item.
    SendMessageA(bar_, PBM_STEPIT, 0, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    // Paints at once, so the new count shows even while the caller is busy and fetches no
    // messages.
    UpdateWindow(hwnd);
    return 1;
}

INT_PTR ProgressDialog::OnPaint(HWND hwnd)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (!text_.empty()) {
        RECT area = {};
        GetClientRect(hwnd, &area);
        // Takes off 25 pixels, the same as kBarBottomGap, so the text's area ends where the bar
        // begins.
        area.bottom -= kBarHeight + kBarMargin;
        SIZE extent = {};
        GetTextExtentPoint32A(dc, text_.c_str(), static_cast<int>(text_.size()), &extent);
        RECT line = area;
        line.top = (area.bottom - area.top) / 2 - extent.cy / 2;
        line.left = (area.right - area.left) / 2 - extent.cx / 2;
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, text_.c_str(), static_cast<int>(text_.size()), &line, DT_NOPREFIX);
        SelectObject(dc, old);
    }
    // Needed even when there is no text: until the paint is begun and ended, the window stays
    // invalid and WM_PAINT keeps coming.
    EndPaint(hwnd, &paint);
    return 1;
}
