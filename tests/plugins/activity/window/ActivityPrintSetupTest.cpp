// The activity plug-in's print set-up on its own dialogs, whose controls have ids of their
// own, against the test command's PDF printer: the settings dialog is read and written by
// those ids, a margin outside 0 to 50 keeps it open, and the choice is kept under the activity
// plug-in's printer key; the print dialog shows its summary and ends with its own print button.
#include "plugins/activity/window/ActivityPrintSetup.h"
#include "plugins/activity/window/MirrelResources.h"
#include "support/DialogDriver.h"
#include "support/PrintedPages.h"
#include "support/TestPrinter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kPrinterKey[] = "Software\\Marrowick\\Ferrowyn\\1.11\\Mirrel\\Printer";

// Text longer than 511 characters is cut. The zeroed buffer makes a missing or empty control give
// an empty string.
std::string Text(HWND dialog, int control)
{
    char text[512] = {};
    GetDlgItemTextA(dialog, control, text, sizeof text);
    return text;
}

class ActivityPrintSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The key is removed before the test as well as after it, so values left by an interrupted
        // run can't stand in for the defaults. If the key isn't there the call just fails, which
        // is fine here.
        RegDeleteKeyA(HKEY_CURRENT_USER, kPrinterKey);
        // STATIC is a system class, so the owner needs no registration. It is never shown and only
        // serves as the dialogs' owner.
        owner_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(owner_);
        RegDeleteKeyA(HKEY_CURRENT_USER, kPrinterKey);
    }

    HWND owner_ = nullptr;
};

TEST_F(ActivityPrintSetupTest, TheSettingsDialogWorksByTheModulesOwnControls)
{
    FW_REQUIRE_TEST_PRINTER();
    ActivityPrintSetup setup;
    ASSERT_EQ(1, setup.Setup(GetModuleHandleA(nullptr), owner_, 25, 1, 14));
    bool refused = false;
    std::string shownTop;
    // The driver has to exist before RunSettingsDialog, which gives its answer only once the
    // dialog has ended. The lambda writes to the locals above by reference, so they are declared
    // first and outlive it.
    DialogDriver driver(IDC_MIRREL_MARGIN_TOP, [&](HWND dialog) {
        shownTop = Text(dialog, IDC_MIRREL_MARGIN_TOP);
        EXPECT_LT(0, SendDlgItemMessageA(dialog, IDC_MIRREL_PAPER, CB_GETCOUNT, 0, 0));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, IDC_MIRREL_PORTRAIT));
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dialog, IDC_MIRREL_LANDSCAPE));
        SetDlgItemTextA(dialog, IDC_MIRREL_MARGIN_BOTTOM, "15");
        SetDlgItemTextA(dialog, IDC_MIRREL_MARGIN_RIGHT, "30");
        // Set only in here, so the check below also fails if the dialog never came up.
        refused = true;
        // One step past each end of the range, then text without a number, then no text. One
        // accepted value turns refused false for good.
        for (const char* bad : {"51", "-1", "abc", ""}) {
            SetDlgItemTextA(dialog, IDC_MIRREL_MARGIN_LEFT, bad);
            // SendMessageA returns after the dialog has handled the OK, so its window and the
            // focus can be checked at once.
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
            refused = refused && IsWindow(dialog) &&
                      GetFocus() == GetDlgItem(dialog, IDC_MIRREL_MARGIN_LEFT);
        }
        SetDlgItemTextA(dialog, IDC_MIRREL_MARGIN_LEFT, "5");
        // CheckDlgButton doesn't clear the other buttons of a group, so both are set by hand.
        CheckDlgButton(dialog, IDC_MIRREL_PORTRAIT, BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_MIRREL_LANDSCAPE, BST_CHECKED);
        return IDOK;
    });
    EXPECT_EQ(IDOK, setup.RunSettingsDialog(owner_));
    EXPECT_EQ("25", shownTop);
    EXPECT_TRUE(refused) << "a margin outside 0 to 50 closed the dialog";
    EXPECT_EQ(5, setup.GetMargins().left);
    const struct {
        const char* name;
        int value;
    } stored[] = {{"Orientation", DMORIENT_LANDSCAPE},
                  {"Top", 25},
                  {"Bottom", 15},
                  {"Left", 5},
                  {"Right", 30}};
    for (const auto& value : stored) {
        EXPECT_EQ(value.value, PrintedPages::ReadPrinterValue(kPrinterKey, value.name))
            << value.name;
    }
}

TEST_F(ActivityPrintSetupTest, ThePrintDialogShowsItsSummaryAndEndsWithItsOwnPrintButton)
{
    FW_REQUIRE_TEST_PRINTER();
    const struct {
        int items;
        bool printable;
        // With 0 items the print button is disabled, so that case ends by Cancel.
        int answer;
    } cases[] = {{25, true, IDC_MIRREL_PRINT_RUN}, {0, false, IDCANCEL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        ActivityPrintSetup setup;
        ASSERT_EQ(1, setup.Setup(GetModuleHandleA(nullptr), owner_, c.items, 1, 14));
        std::string summary;
        bool enabled = false;
        DialogDriver driver(IDC_MIRREL_PRINT_SUMMARY, [&](HWND dialog) {
            summary = Text(dialog, IDC_MIRREL_PRINT_SUMMARY);
            enabled = IsWindowEnabled(GetDlgItem(dialog, IDC_MIRREL_PRINT_RUN)) != 0;
            return c.answer;
        });
        EXPECT_EQ(c.answer, setup.RunPrintDialog(owner_));
        EXPECT_EQ(c.printable, enabled);
        // The "nothing to print" sentence must appear for 0 items and be absent for 25.
        EXPECT_EQ(!c.printable, summary.find("印刷するものがありません") != std::string::npos)
            << summary;
        if (c.printable) {
            EXPECT_LT(0, setup.GetPageCount());
            EXPECT_EQ(setup.Layout().pageCount, setup.GetPageCount());
        }
    }
}

}  // namespace
