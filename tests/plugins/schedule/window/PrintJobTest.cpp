// The schedule's print job and the print set-up's stored settings, in-process. The prefix
// has no printer unless a test script set one up, which exercises the "no printer" path.
#include "foundation/GdiOwners.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/schedule/window/SchedulePrinter.h"
#include "plugins/shared/printsetup/PrintSetupResources.h"
#include "support/BoxRecorder.h"
#include "support/DialogDriver.h"
#include "support/TestPrinter.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kPrinterKey[] = "Software\\Marrowick\\Ferrowyn\\1.11\\Dravik\\Printer";

bool HasDefaultPrinter()
{
    char name[256];
    DWORD size = sizeof name;
    return GetDefaultPrinterA(name, &size) != FALSE;
}

TEST(SchedulePrintJobTest, WithoutPrinterTheNoticeIsShownAndNothingPrints)
{
    if (HasDefaultPrinter()) GTEST_SKIP() << "a default printer is set up";
    RecordedBoxes().clear();
    MessageBoxHandler previous = SetMessageBoxHandler(RecordBox);
    SchedulePrintView view;
    view.columns.resize(1);
    for (int mode : {SchedulePrintJob::kPicture, SchedulePrintJob::kText}) {
        SchedulePrintJob job(GetModuleHandleA(nullptr), nullptr, mode, view);
        EXPECT_EQ(0, job.Print(nullptr));
    }
    SetMessageBoxHandler(previous);
    ASSERT_EQ(2u, RecordedBoxes().size());
    EXPECT_NE(std::string::npos, RecordedBoxes()[0].text.find("PRN0002"));
    EXPECT_EQ("FERROWYN 通知", RecordedBoxes()[0].caption);
}

// A REG_DWORD value of the printer key.
void PutMargin(HKEY key, const char* name, int value)
{
    const DWORD word = static_cast<DWORD>(value);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word), sizeof word);
}

TEST(PrintSetupTest, StoredMarginsOutsideTheRangeKeepTheirDefaults)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kPrinterKey, 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    PutMargin(key, "Top", -1);
    PutMargin(key, "Bottom", 51);
    PutMargin(key, "Left", 10);
    PutMargin(key, "Right", 30);
    RegCloseKey(key);

    PrintSetup setup;
    EXPECT_EQ(1, setup.LoadMargins());
    EXPECT_EQ(25, setup.GetMargins().top);
    EXPECT_EQ(25, setup.GetMargins().bottom);
    EXPECT_EQ(10, setup.GetMargins().left);
    EXPECT_EQ(30, setup.GetMargins().right);

    EXPECT_EQ(1, setup.SaveMargins());
    PrintSetup reread;
    EXPECT_EQ(1, reread.LoadMargins());
    EXPECT_EQ(25, reread.GetMargins().top);
    EXPECT_EQ(30, reread.GetMargins().right);
    RegDeleteKeyA(HKEY_CURRENT_USER, kPrinterKey);
}

std::vector<LPARAM> g_timerSwitches;

LRESULT CALLBACK TimerHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == MainWindowMessage::UM_TIMERS_ENABLE) g_timerSwitches.push_back(lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The host's main window: it records the timer switches, and owns the print dialogs (whose
// idle loop is the dialog driver's signal).
struct HostWindow {
    HostWindow()
    {
        RegisterTestClass("PrintTimerHost", TimerHostProc);
        hwnd = CreateWindowA("PrintTimerHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~HostWindow() { DestroyWindow(hwnd); }
    HWND hwnd;
};

// The host's timers are held from the print dialog's opening to its end, also across the
// settings dialog opened from it, and resumed once.
TEST(SchedulePrintJobTest, HostTimersAreHeldWhileThePrintDialogsAreOpen)
{
    FW_REQUIRE_TEST_PRINTER();
    HostWindow window;
    const HWND host = window.hwnd;
    ASSERT_NE(nullptr, host);
    g_timerSwitches.clear();

    SchedulePrintView view;
    view.host = host;
    view.screenWidth = 400;
    view.screenHeight = 300;
    PrintBox box;
    box.label = "会議";
    box.screen = {0, 0, 100, 40};
    view.columns.push_back({"佐々木美咲", {box}});
    std::vector<LPARAM> duringSettings;
    DialogDriver print(IDC_PRINTSETUP_SUMMARY, [](HWND) { return IDC_PRINTSETUP_SETTINGS; });
    DialogDriver settings(IDC_PRINTSETUP_TOP, [&](HWND) {
        duringSettings = g_timerSwitches;
        return IDCANCEL;
    });
    SchedulePrintJob job(GetModuleHandleA(nullptr), host, SchedulePrintJob::kPicture, view);
    EXPECT_EQ(1, job.Print(host));
    EXPECT_EQ((std::vector<LPARAM>{0}), duringSettings);
    EXPECT_EQ((std::vector<LPARAM>{0, 1}), g_timerSwitches);
}

// An empty schedule: the print dialog says there is nothing to print and keeps its print
// button disabled; cancelling ends the job.
TEST(SchedulePrintJobTest, AnEmptyScheduleHasNothingToPrint)
{
    FW_REQUIRE_TEST_PRINTER();
    HostWindow host;
    ASSERT_NE(nullptr, host.hwnd);
    SchedulePrintView view;
    view.screenWidth = 400;
    view.screenHeight = 300;
    view.columns.push_back({"佐々木美咲", {}});
    for (int mode : {SchedulePrintJob::kPicture, SchedulePrintJob::kText}) {
        std::string summary;
        BOOL printable = TRUE;
        DialogDriver print(IDC_PRINTSETUP_SUMMARY, [&](HWND dialog) {
            char text[512] = {};
            GetDlgItemTextA(dialog, IDC_PRINTSETUP_SUMMARY, text, sizeof text);
            summary = text;
            printable = IsWindowEnabled(GetDlgItem(dialog, IDC_PRINTSETUP_PRINT));
            return IDCANCEL;
        });
        SchedulePrintJob job(GetModuleHandleA(nullptr), host.hwnd, mode, view);
        EXPECT_EQ(1, job.Print(host.hwnd)) << mode;
        EXPECT_EQ(0u, summary.find("印刷するものがありません\n\n印刷ページ数\t:0ページ"))
            << summary;
        EXPECT_FALSE(printable) << mode;
    }
}

// A stored paper size that the printer does not offer keeps the printer's own paper, and a
// stored orientation that is neither upright nor across keeps its own orientation; the
// device context is made all the same.
TEST(PrintSetupTest, StoredPaperThePrinterDoesNotOfferFallsBack)
{
    FW_REQUIRE_TEST_PRINTER();
    PrintSetup own;
    ASSERT_EQ(1, own.LoadPrinterInfo());
    const int ownPaper = own.GetPaperSize(), ownOrientation = own.GetOrientation();
    own.FreePrinterInfo();
    struct Case {
        DWORD paper, orientation;
        int expectedPaper, expectedOrientation;
    };
    const Case cases[] = {
        {9999, DMORIENT_LANDSCAPE, ownPaper, DMORIENT_LANDSCAPE},
        {DMPAPER_A5, 7, DMPAPER_A5, ownOrientation},
    };
    for (const Case& c : cases) {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kPrinterKey, 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &key, nullptr));
        PutMargin(key, "Papersize", static_cast<int>(c.paper));
        PutMargin(key, "Orientation", static_cast<int>(c.orientation));
        RegCloseKey(key);
        PrintSetup setup;
        ASSERT_EQ(1, setup.LoadPrinterInfo());
        EXPECT_EQ(c.expectedPaper, setup.GetPaperSize()) << c.paper;
        EXPECT_EQ(c.expectedOrientation, setup.GetOrientation()) << c.paper;
        setup.FreePrinterInfo();
        const OwnedDC dc(setup.CreatePrinterDC());
        EXPECT_NE(nullptr, dc.Get()) << c.paper;
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, kPrinterKey);
}

}  // namespace
