/*
 * Carries a print job from the set-up dialogs to the finished document. The dialogs work on a
 * printer block that is loaded with the stored settings, edited in memory, saved to the registry
 * and freed when they close; a later device context loads it again from there. So settings must be
 * saved before the block is freed. A job runs under a modeless abort dialog whose window and stop
 * flag are file-wide, because the callbacks receive no object, and only one job can therefore run
 * at a time.
 */
#include "plugins/shared/printsetup/PrintSetup.h"

#include "foundation/GdiOwners.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/shared/printsetup/PaperChoice.h"
#include "plugins/shared/printsetup/PrintSetupResources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The dialog procedures get no pointer to their object and find it here. The PrintSetup
// constructed last is the current one.
PrintSetup* g_current = nullptr;
bool g_aborted = false;
HWND g_abortDialog = nullptr;

// In the order of PrintSetup::Module, which starts at 1: module 2 uses the entry at index 1.
const char* const kModuleKeys[] = {
    "Software\\Marrowick\\Ferrowyn\\1.11\\Dravik\\Printer",
    "Software\\Marrowick\\Ferrowyn\\1.11\\Quelm\\Printer",
    "Software\\Marrowick\\Ferrowyn\\1.11\\Mirrel\\Printer",
};
// The same order as MarginSlot and MarginEdit: one index must mean the same margin in all three,
// or values are stored under the wrong name.
const char* const kMarginNames[] = {"Top", "Bottom", "Left", "Right"};

int* MarginSlot(PrintMargins& margins, int index)
{
    int* slots[] = {&margins.top, &margins.bottom, &margins.left, &margins.right};
    return slots[index];
}

// The margins' edits, in the order they are checked.
int MarginEdit(const PrintSetup::Controls& controls, int index)
{
    const int edits[] = {controls.top, controls.bottom, controls.left, controls.right};
    return edits[index];
}

// A value of another type or size counts as missing, and *out is written only on success, so a
// caller's preset survives a failure.
int ReadDword(HKEY key, const char* name, int* out)
{
    DWORD value = 0, type = 0, size = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return 0;
    *out = static_cast<int>(value);
    return 1;
}

int WriteDword(HKEY key, const char* name, int value)
{
    const DWORD word = static_cast<DWORD>(value);
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word),
                          sizeof word) == ERROR_SUCCESS;
}

void ShowSummary(HWND dialog, PrintSetup* setup)
{
    // Prepare comes first: it may set the error and page count that SummaryText reads, and
    // SummaryText then clears the error.
    const int printable = setup->Prepare();
    EnableWindow(GetDlgItem(dialog, setup->GetControls().print), printable ? TRUE : FALSE);
    SetDlgItemTextA(dialog, setup->GetControls().summary, setup->SummaryText().c_str());
}

INT_PTR CALLBACK PrintDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    PrintSetup* setup = PrintSetup::Current();
    if (setup == nullptr) return FALSE;
    if (msg == WM_INITDIALOG) {
        setup->LoadPrinterInfo();
        ShowSummary(dialog, setup);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    const int command = LOWORD(wParam);
    if (command == setup->GetControls().settings) {
        setup->RunSettingsDialog(dialog);
        // The settings dialog frees the shared printer block on OK and on Cancel, so it is read
        // again before the summary needs it.
        setup->LoadPrinterInfo();
        ShowSummary(dialog, setup);
        return TRUE;
    }
    if (command == setup->GetControls().print || command == IDCANCEL) {
        // The job does not depend on this block: CreatePrinterDC loads a new one with the stored
        // paper and orientation.
        setup->FreePrinterInfo();
        EndDialog(dialog, command);
        return TRUE;
    }
    return FALSE;
}

void FillPaperList(HWND dialog, PrintSetup* setup)
{
    const PrintSetup::Controls& controls = setup->GetControls();
    HWND combo = GetDlgItem(dialog, controls.paper);
    // Emptied first because the list is filled again after the printer's own properties were
    // edited.
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    int selected = 0;
    for (const PaperChoice& choice :
         PaperListFor(setup->SupportedPapers(), setup->GetPaperSize(), &selected)) {
        const LRESULT index =
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.name));
        // The item data, not the position, identifies the paper when AcceptSettings reads the
        // choice back, since the positions change with the printer.
        SendMessageA(combo, CB_SETITEMDATA, index, choice.itemData);
    }
    SendMessageA(combo, CB_SETCURSEL, selected, 0);
    // Each button by itself: a module's two ids need not be neighbours.
    const int portrait = setup->GetOrientation() == DMORIENT_PORTRAIT;
    CheckDlgButton(dialog, controls.portrait, portrait ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, controls.landscape, portrait ? BST_UNCHECKED : BST_CHECKED);
}

void InitSettings(HWND dialog, PrintSetup* setup)
{
    // Opened from the print dialog, the block is normally held already; opened alone, it is loaded
    // here.
    if (!setup->HasPrinterInfo()) setup->LoadPrinterInfo();
    FillPaperList(dialog, setup);
    PrintMargins margins = setup->GetMargins();
    for (int i = 0; i < 4; ++i) {
        const int edit = MarginEdit(setup->GetControls(), i);
        SetDlgItemInt(dialog, edit, *MarginSlot(margins, i), TRUE);
        // Two characters are enough for 0 to 50. A text such as -5 still fits and is refused by
        // AcceptSettings.
        SendDlgItemMessageA(dialog, edit, EM_LIMITTEXT, 2, 0);
    }
}

// OK: the first margin outside 0 to 50 keeps the dialog open on its edit.
int AcceptSettings(HWND dialog, PrintSetup* setup)
{
    if (!setup->HasPrinterInfo()) return 0;
    const PrintSetup::Controls& controls = setup->GetControls();
    // Collected in a local first, so that a refused margin leaves the set-up's own margins as they
    // were.
    PrintMargins margins;
    for (int i = 0; i < 4; ++i) {
        // An empty or non-numeric edit reads as 0 but is no margin.
        BOOL number = FALSE;
        const int value =
            static_cast<int>(GetDlgItemInt(dialog, MarginEdit(controls, i), &number, TRUE));
        if (!number || !PrintMargins::IsValid(value)) {
            HWND edit = GetDlgItem(dialog, MarginEdit(controls, i));
            SetFocus(edit);
            SendMessageA(edit, EM_SETSEL, 0, -1);
            return 0;
        }
        *MarginSlot(margins, i) = value;
    }
    const LRESULT index = SendDlgItemMessageA(dialog, controls.paper, CB_GETCURSEL, 0, 0);
    const PaperChoice* paper = PaperChoiceByItem(
        static_cast<int>(SendDlgItemMessageA(dialog, controls.paper, CB_GETITEMDATA, index, 0)));
    // The "その他" entry has paper size 0 and stands for a paper outside the five: a held size of 70
    // stays 70. The same holds when nothing is selected, where the lookup gives null.
    const int size = paper && paper->paperSize ? paper->paperSize : setup->GetPaperSize();
    const int orientation = IsDlgButtonChecked(dialog, controls.portrait) == BST_CHECKED
                                ? DMORIENT_PORTRAIT
                                : DMORIENT_LANDSCAPE;
    setup->SetPaper(size, orientation);
    setup->SetMargins(margins);
    setup->SavePaperSettings();
    setup->SaveMargins();
    // Freed last: SavePaperSettings takes the paper and orientation from the held DEVMODE and
    // would write nothing without it.
    setup->FreePrinterInfo();
    return 1;
}

INT_PTR CALLBACK PrintSettingsDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    PrintSetup* setup = PrintSetup::Current();
    if (setup == nullptr) return FALSE;
    if (msg == WM_INITDIALOG) {
        InitSettings(dialog, setup);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    const int command = LOWORD(wParam);
    if (command == IDOK) {
        if (AcceptSettings(dialog, setup)) EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (command == IDCANCEL) {
        setup->FreePrinterInfo();
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (command != setup->GetControls().printer) return FALSE;
    // The driver's sheet gets owner_ as its parent, not this dialog, so the dialog is disabled by
    // hand to keep it from being used or closed underneath.
    EnableWindow(dialog, FALSE);
    setup->EditPrinterProperties();
    EnableWindow(dialog, TRUE);
    SetFocus(dialog);
    setup->UpdatePaperName();
    setup->SavePaperSettings();
    // The sheet may have changed both paper and orientation in the held DEVMODE, so the list and
    // the buttons are set from it anew.
    FillPaperList(dialog, setup);
    // The pressed button is drawn as the default one; these two calls take that away and make OK
    // answer the Enter key again.
    SendDlgItemMessageA(dialog, command, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageA(dialog, DM_SETDEFID, IDOK, 0);
    return TRUE;
}

INT_PTR CALLBACK AbortDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        SetFocus(dialog);
        return TRUE;
    }
    if (msg != WM_COMMAND || LOWORD(wParam) != IDCANCEL) return FALSE;
    ShowMessageBox(dialog, "印刷中止しました", "印刷中止", MB_OK);
    // Set once the message box is closed. PrintAbortProc ends its loop on this flag, and
    // EndAbortDialog reads it to learn that the window is already gone.
    g_aborted = true;
    DestroyWindow(dialog);
    // Cleared with the window, so that neither the message loop nor ShowPageProgress uses a
    // destroyed handle.
    g_abortDialog = nullptr;
    return TRUE;
}

BOOL CALLBACK PrintAbortProc(HDC, int)
{
    MSG message;
    // Without this loop the abort dialog would get no input while pages are printed on the same
    // thread. The flag is tested before each message, so the loop ends right after the user stops
    // the job.
    while (!g_aborted && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (g_abortDialog != nullptr && IsDialogMessageA(g_abortDialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // FALSE tells GDI to cancel the job; PollAbort reads the same answer.
    return g_aborted ? FALSE : TRUE;
}

// The height of a line of font on dc; 0 without the font or its metrics.
int TextHeightIn(HDC dc, HFONT font)
{
    if (font == nullptr) return 0;
    const SelectedObject selected(dc, font);
    TEXTMETRICA metrics = {};
    return GetTextMetricsA(dc, &metrics) ? metrics.tmHeight : 0;
}

}  // namespace

PrintSetup::PrintSetup()
{
    g_aborted = false;
    g_current = this;
}

PrintSetup::~PrintSetup()
{
    FreePrinterInfo();
    // A newer PrintSetup may have taken the place meanwhile; it must stay current when an older
    // one is destroyed.
    if (g_current == this) g_current = nullptr;
}

PrintSetup* PrintSetup::Current()
{
    return g_current;
}

// Comes before the settings are loaded or a dialog is run: the module picks the registry key, the
// instance supplies the dialog templates.
void PrintSetup::SetModule(int moduleIndex, HINSTANCE instance, HWND owner)
{
    module_ = moduleIndex;
    instance_ = instance;
    owner_ = owner;
}

const char* PrintSetup::RegistryKeyName() const
{
    // A number outside the enum falls back to the first key instead of reading past the table.
    return module_ >= kSchedule && module_ <= kActivity ? kModuleKeys[module_ - 1] : kModuleKeys[0];
}

int PrintSetup::ReadDefaultPrinter()
{
    char profile[256] = "";
    GetProfileStringA("windows", "device", "", profile, sizeof profile);
    return ParseDeviceProfile(profile, device_, sizeof device_, port_, sizeof port_);
}

// The result points into the block held by info_ and must not be used after FreePrinterInfo or a
// new load.
DEVMODEA* PrintSetup::DevMode() const
{
    return info_ ? reinterpret_cast<PRINTER_INFO_2A*>(info_)->pDevMode : nullptr;
}

int PrintSetup::LoadPrinterInfo()
{
    // The old block goes first, so after any failure below none is held and HasPrinterInfo answers
    // false.
    FreePrinterInfo();
    if (!ReadDefaultPrinter()) return 0;
    HANDLE printer = nullptr;
    if (!OpenPrinterA(device_, &printer, nullptr)) return 0;
    DWORD needed = 0;
    // This call has no buffer and is expected to fail; it only reports the size needed for the
    // block.
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    BYTE* block = needed > 0 ? static_cast<BYTE*>(std::calloc(1, needed)) : nullptr;
    const BOOL read = block != nullptr && GetPrinterA(printer, 2, block, needed, &needed);
    ClosePrinter(printer);
    if (!read || reinterpret_cast<PRINTER_INFO_2A*>(block)->pDevMode == nullptr) {
        std::free(block);
        return 0;
    }
    // Held before the settings are loaded, because LoadPaperSettings writes into the DEVMODE
    // inside it. Missing settings do not make the load fail.
    info_ = block;
    LoadMargins();
    LoadPaperSettings();
    // Needed although SetPaper updates the name too: with no stored paper SetPaper is not reached
    // and the name must come from the printer's own DEVMODE.
    UpdatePaperName();
    return 1;
}

void PrintSetup::FreePrinterInfo()
{
    std::free(info_);
    // Cleared so that a second call does nothing, which the dialogs and the destructor rely on.
    info_ = nullptr;
}

int PrintSetup::CheckPrinter()
{
    // A block that was held stays held, and one loaded only for this check is freed again, so the
    // caller's state does not change.
    const int held = HasPrinterInfo();
    const int ok = held || LoadPrinterInfo();
    if (!held) FreePrinterInfo();
    return ok;
}

HDC PrintSetup::CreatePrinterDC()
{
    const int held = HasPrinterInfo();
    if (!held && !LoadPrinterInfo()) return nullptr;
    HDC dc = CreateDCA(nullptr, device_, nullptr, DevMode());
    // The device context has taken its settings from the DEVMODE when it was created, so a block
    // loaded only for it can go. The caller owns the context and must delete it.
    if (!held) FreePrinterInfo();
    return dc;
}

int PrintSetup::EditPrinterProperties()
{
    DEVMODEA* mode = DevMode();
    if (mode == nullptr) return 1;
    HANDLE printer = nullptr;
    if (!OpenPrinterA(device_, &printer, nullptr)) return 1;
    // The user's choice stays in the held DEVMODE; the printer's defaults are left alone.
    AdvancedDocumentPropertiesA(owner_, printer, device_, mode, mode);
    ClosePrinter(printer);
    return 1;
}

void PrintSetup::UpdatePaperName()
{
    std::snprintf(paperName_, sizeof paperName_, "%s", PaperChoiceOf(GetPaperSize()).name);
}

int PrintSetup::GetOrientation() const
{
    return DevMode() ? DevMode()->dmOrientation : 0;
}

int PrintSetup::GetPaperSize() const
{
    return DevMode() ? DevMode()->dmPaperSize : 0;
}

void PrintSetup::SetPaper(int paperSize, int orientation)
{
    DEVMODEA* mode = DevMode();
    if (mode == nullptr) return;
    mode->dmPaperSize = static_cast<short>(paperSize);
    mode->dmOrientation = static_cast<short>(orientation);
    // A driver heeds only the members whose bits are set here; without them the new paper and
    // orientation could be ignored.
    mode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
    UpdatePaperName();
}

std::vector<int> PrintSetup::SupportedPapers() const
{
    std::vector<int> papers;
    // Without a buffer the call answers the number of papers; the second call fills one WORD for
    // each.
    const int count = DeviceCapabilitiesA(device_, port_, DC_PAPERS, nullptr, nullptr);
    if (count <= 0) return papers;
    std::vector<WORD> words(count);
    const int read = DeviceCapabilitiesA(device_, port_, DC_PAPERS,
                                         reinterpret_cast<char*>(words.data()), nullptr);
    // Bounded by both counts: a failed second call answers -1 and adds nothing, and a larger
    // answer never reads past the buffer.
    for (int i = 0; i < read && i < count; ++i) papers.push_back(words[i]);
    return papers;
}

int PrintSetup::LoadPaperSettings()
{
    if (DevMode() == nullptr) return 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RegistryKeyName(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    int orientation = 0, paper = 0;
    // Both values must be there; with only one of them the printer's own paper and orientation
    // stay.
    const int read =
        ReadDword(key, "Orientation", &orientation) && ReadDword(key, "Papersize", &paper);
    RegCloseKey(key);
    if (!read) return 0;
    // A paper the printer does not offer keeps the printer's own, as a missing value does.
    if (!PrinterOffers(SupportedPapers(), paper)) paper = GetPaperSize();
    if (orientation != DMORIENT_PORTRAIT && orientation != DMORIENT_LANDSCAPE)
        orientation = GetOrientation();
    // Each value is checked by itself: a stored B4 the printer lacks keeps the printer's paper,
    // while a stored landscape is still applied.
    SetPaper(paper, orientation);
    return 1;
}

int PrintSetup::LoadMargins()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RegistryKeyName(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    int all = 1;
    PrintMargins defaults;
    // Stops at the first value that cannot be read; that margin and the later ones keep what
    // margins_ held. Stored values 10 and 99 for the first two give a top of 10 and the default
    // bottom of 25.
    for (int i = 0; i < 4 && all; ++i) {
        int value = 0;
        all = ReadDword(key, kMarginNames[i], &value);
        // A stored margin outside 0 to 50 counts as missing: it keeps its default.
        if (all && !PrintMargins::IsValid(value)) value = *MarginSlot(defaults, i);
        if (all) *MarginSlot(margins_, i) = value;
    }
    RegCloseKey(key);
    return all;
}

int PrintSetup::SavePaperSettings()
{
    if (DevMode() == nullptr) return 0;
    HKEY key = nullptr;
    // Opens the key or creates it, so the first save needs no preparation.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, RegistryKeyName(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return 0;
    const int written = WriteDword(key, "Orientation", GetOrientation()) &&
                        WriteDword(key, "Papersize", GetPaperSize());
    RegCloseKey(key);
    return written;
}

int PrintSetup::SaveMargins()
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, RegistryKeyName(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return 0;
    int written = 1;
    // The first failed write ends the loop, and the margins before it remain stored.
    for (int i = 0; i < 4 && written; ++i)
        written = WriteDword(key, kMarginNames[i], *MarginSlot(margins_, i));
    RegCloseKey(key);
    return written;
}

void PrintSetup::ComputePrintArea(HDC printer)
{
    PrinterMetrics metrics;
    metrics.logPixelsX = GetDeviceCaps(printer, LOGPIXELSX);
    metrics.logPixelsY = GetDeviceCaps(printer, LOGPIXELSY);
    metrics.offsetX = GetDeviceCaps(printer, PHYSICALOFFSETX);
    metrics.offsetY = GetDeviceCaps(printer, PHYSICALOFFSETY);
    metrics.physicalWidth = GetDeviceCaps(printer, PHYSICALWIDTH);
    metrics.physicalHeight = GetDeviceCaps(printer, PHYSICALHEIGHT);
    metrics.horzRes = GetDeviceCaps(printer, HORZRES);
    metrics.vertRes = GetDeviceCaps(printer, VERTRES);
    // The leading :: selects the free function; without it the name would find this member.
    area_ = ::ComputePrintArea(metrics, margins_);
}

int PrintSetup::Prepare()
{
    // Without an override the print button is always enabled and the page count stays as it was.
    return 1;
}

int PrintSetup::PrepareRows(int linesPerRow, int rowPadding, int itemCount, RowPages* pages)
{
    // Used only for measuring: the job prints on the context given to PrintDocument, so both must
    // come from the same paper and margins for the page count to hold.
    const OwnedDC dc(CreatePrinterDC());
    if (dc == nullptr) {
        error_ = PrintSummary::kNoPrinterInfo;
        // Cleared so that the summary does not show the page count of an earlier layout.
        pageCount_ = 0;
        return 0;
    }
    ComputePrintArea(dc);
    const GdiFont font(CreateListFont(dc));
    *pages = RowPages::Compute(TextHeightIn(dc, font), linesPerRow, rowPadding, area_, itemCount);
    // Copied into the members because the accessors, SummaryText and ShowPageProgress read them
    // after this call.
    textHeight_ = pages->textHeight;
    headerHeight_ = pages->headerHeight;
    rowHeight_ = pages->rowHeight;
    itemCount_ = pages->itemCount;
    rowsPerPage_ = pages->rowsPerPage;
    pageCount_ = pages->pageCount;
    error_ = pages->error;
    return pages->Printable() ? 1 : 0;
}

std::string PrintSetup::SummaryText()
{
    PrintSummary summary;
    summary.error = error_;
    summary.pageCount = pageCount_;
    summary.paperName = paperName_;
    summary.orientation = GetOrientation();
    summary.margins = margins_;
    summary.itemCount = itemCount_;
    // The summary has its own copy by now. Clearing the member keeps an old error out of the next
    // summary unless Prepare sets it again.
    error_ = PrintSummary::kNone;
    return summary.Text();
}

INT_PTR PrintSetup::RunDialog(int templateId, HWND owner, DLGPROC proc)
{
    // Only the outermost dialog switches the timers: print takes the count from 0 to 1 and stops
    // them, settings inside it goes to 2 and back to 1 without a message, and the return to 0
    // starts them again.
    if (openDialogs_++ == 0 && timerHost_ != nullptr)
        SendMessageA(timerHost_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 0);
    const INT_PTR result = DialogBoxParamA(instance_, MAKEINTRESOURCEA(templateId), owner, proc, 0);
    if (--openDialogs_ == 0 && timerHost_ != nullptr)
        SendMessageA(timerHost_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 1);
    return result;
}

INT_PTR PrintSetup::RunPrintDialog(HWND owner)
{
    return RunDialog(templates_.print, owner, PrintDlgProc);
}

INT_PTR PrintSetup::RunSettingsDialog(HWND owner)
{
    return RunDialog(templates_.settings, owner, PrintSettingsDlgProc);
}

void PrintSetup::BeginAbortDialog(HDC printer, HINSTANCE instance, HWND owner)
{
    // An earlier job's stop would otherwise cancel this one at once.
    g_aborted = false;
    g_abortDialog =
        CreateDialogParamA(instance, MAKEINTRESOURCEA(templates_.abort), owner, AbortDlgProc, 0);
    if (g_abortDialog != nullptr) ShowWindow(g_abortDialog, SW_SHOW);
    // The abort dialog is modeless and does not disable its owner itself; PrintDocument enables
    // the owner again.
    EnableWindow(owner, FALSE);
    // Has to be set before StartDocA for the job to use it.
    SetAbortProc(printer, PrintAbortProc);
}

void PrintSetup::ShowPageProgress(int page)
{
    // Also the case after the user stopped the job, when the window is gone.
    if (g_abortDialog == nullptr) return;
    char text[64];
    std::snprintf(text, sizeof text, "印刷中 %d / %d", page, pageCount_);
    SetDlgItemTextA(g_abortDialog, controls_.progress, text);
}

bool PrintSetup::PollAbort()
{
    return PrintAbortProc(nullptr, 0) == FALSE;
}

int PrintSetup::PrintDocument(HDC printer, HINSTANCE instance, HWND owner, const char* name,
                              const std::function<int(HDC)>& printPages)
{
    BeginAbortDialog(printer, instance, owner);
    DOCINFOA doc = {};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = name;
    int printed = 0;
    if (StartDocA(printer, &doc) > 0) {
        // The pages are printed first, as the argument, and only then is the document closed.
        printed = FinishDocument(printer, printPages(printer));
    } else {
        // No document was begun, so there is nothing to end or abort; only the dialog has to go.
        EndAbortDialog();
    }
    if (owner != nullptr) {
        EnableWindow(owner, TRUE);
        SetFocus(owner);
    }
    return printed;
}

int PrintSetup::EndAbortDialog()
{
    // After a stop AbortDlgProc has already destroyed the window.
    if (g_aborted) return 1;
    if (g_abortDialog != nullptr) DestroyWindow(g_abortDialog);
    g_abortDialog = nullptr;
    return 0;
}

int PrintSetup::FinishDocument(HDC printer, int pagesPrinted)
{
    // Asked before the page result: a page loop that ends with 0 because the user stopped it
    // counts as stopped, not as failed.
    if (EndAbortDialog()) {
        AbortDoc(printer);
        return 1;
    }
    if (!pagesPrinted) {
        AbortDoc(printer);
        return 0;
    }
    return EndDoc(printer) > 0 ? 1 : 0;
}

// The printer's default font is a driver's choice (100 pixels at 300 dpi under one), which cut
// the lists' dates and names: the list's own font is printed at its size on the screen.
HFONT PrintSetup::CreateListFont(HDC printer) const
{
    // Used when no screen context can be had, so that the font still gets a plausible scale.
    int screenDpi = 96;
    const WindowDC screen(nullptr);
    if (screen != nullptr) screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
    LOGFONTA font = screenFont_;
    // The stored width is in screen pixels and would squeeze the scaled text; with 0 GDI picks the
    // width that suits the height.
    font.lfWidth = 0;
    font.lfHeight =
        ListPrintHeight(screenFont_.lfHeight, screenDpi, GetDeviceCaps(printer, LOGPIXELSY));
    // A height of 0 means that no screen font was set. The null font makes TextHeightIn answer 0;
    // any other result belongs to the caller, who must delete it.
    if (font.lfHeight == 0) return nullptr;
    font.lfCharSet = SHIFTJIS_CHARSET;
    return CreateFontIndirectA(&font);
}
