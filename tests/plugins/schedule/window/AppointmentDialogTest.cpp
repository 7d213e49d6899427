// The appointment and result dialogs, real, driven through their controls.
#include "plugins/schedule/window/AppointmentDialog.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/schedule/window/DravikResources.h"
#include "support/DialogDriver.h"
#include "support/MessageBoxDriver.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The lParam of each timer message the host window got, in order of arrival. It is global because
// a window procedure has no access to the fixture, so SetUp must empty it for each test.
std::vector<LPARAM> g_timerSwitches;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == MainWindowMessage::UM_TIMERS_ENABLE) g_timerSwitches.push_back(lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Reads a control through the ANSI call, so lengths are in bytes of the code page. The buffer
// takes 199 bytes and the terminator, more than the 120 the text field may hold.
std::string Text(HWND dialog, int control)
{
    char text[200] = {};
    GetDlgItemTextA(dialog, control, text, sizeof text);
    return text;
}

class AppointmentDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestClass("DialogTestHost", HostProc);
        host_ = CreateWindowA("DialogTestHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                              nullptr, nullptr, Instance(), nullptr);
        ASSERT_NE(nullptr, host_);
        g_timerSwitches.clear();
        form_.startDate = "2026/12/14";
        form_.startTime = "09:00";
        form_.endDate = "2026/12/14";
        form_.endTime = "10:00";
        form_.text = "会議";
        form_.ownColumn = 1;
        form_.fullRight = 1;
    }
    void TearDown() override { DestroyWindow(host_); }
    static HINSTANCE Instance() { return GetModuleHandleA(nullptr); }
    // DoModal does not return until the dialog closes, so the driver has to exist before it is
    // called. The fill works on the open dialog and returns the button that is to close it, which
    // the tests then expect as the answer.
    INT_PTR RunAppointment(DialogDriver::Fill fill)
    {
        DialogDriver driver(IDC_DRAVIK_START_DATE, std::move(fill));
        AppointmentDialog dialog(Instance(), host_, host_, form_);
        return dialog.DoModal();
    }

    HWND host_ = nullptr;
    // The dialog writes its fields back here on OK, so a test that runs several dialogs must set
    // again whatever an earlier one changed.
    AppointmentForm form_;
};

// Each bad field keeps the dialog open with the focus on it; a good period closes it with the
// fields as the check wrote them, and the host's timers are held meanwhile.
TEST_F(AppointmentDialogTest, BadDatesAndTimesKeepTheDialogOpen)
{
    struct Case {
        int control;
        const char* typed;
        // The control that must hold the focus after the refused OK. It is not always the one
        // typed into: an end equal to the start is reported on the end date.
        int focus;
    };
    const Case cases[] = {
        {IDC_DRAVIK_START_DATE, "2000/2/30", IDC_DRAVIK_START_DATE},
        {IDC_DRAVIK_START_TIME, "24:00", IDC_DRAVIK_START_TIME},
        {IDC_DRAVIK_END_TIME, "12:60", IDC_DRAVIK_END_TIME},
        {IDC_DRAVIK_END_TIME, "09:00", IDC_DRAVIK_END_DATE},  // the end equals the start
    };
    std::vector<std::string> failures;
    const INT_PTR answer = RunAppointment([&](HWND dialog) {
        for (const Case& c : cases) {
            // Puts back what the previous case spoiled, so that only the field under test is bad.
            // The end date needs no reset, as no case types into it.
            SetDlgItemTextA(dialog, IDC_DRAVIK_START_DATE, "2026/12/14");
            SetDlgItemTextA(dialog, IDC_DRAVIK_START_TIME, "09:00");
            SetDlgItemTextA(dialog, IDC_DRAVIK_END_TIME, "10:00");
            SetDlgItemTextA(dialog, c.control, c.typed);
            // SendMessage returns after the dialog has handled OK, so the window and the focus can
            // be looked at straight away.
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
            if (!IsWindow(dialog) || GetFocus() != GetDlgItem(dialog, c.focus))
                failures.push_back(c.typed);
        }
        // Single digits are accepted and padded: 9:5 comes back as 09:05 in the form.
        SetDlgItemTextA(dialog, IDC_DRAVIK_START_TIME, "9:5");
        SetDlgItemTextA(dialog, IDC_DRAVIK_END_TIME, "");
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);  // no end time but a start time
        if (GetFocus() != GetDlgItem(dialog, IDC_DRAVIK_END_TIME)) failures.push_back("no end");
        SetDlgItemTextA(dialog, IDC_DRAVIK_END_TIME, "１１：３０");
        // The full-width characters must already be plain ones in the control itself, before OK is
        // pressed.
        if (Text(dialog, IDC_DRAVIK_END_TIME) != "11:30") failures.push_back("full-width");
        return IDOK;
    });
    EXPECT_EQ(IDOK, answer);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ("09:05", form_.startTime);
    EXPECT_EQ("11:30", form_.endTime);
    // One 0 and one 1 for the whole run: the refused OKs in between must not switch the timers
    // again.
    EXPECT_EQ(std::vector<LPARAM>({0, 1}), g_timerSwitches);
}

// White is offered only with the full right and not for a private item; the private box only
// in the own column; checking it while white is chosen chooses green.
TEST_F(AppointmentDialogTest, WhiteAndThePrivateBoxFollowTheRights)
{
    struct Case {
        int ownColumn, fullRight, isPrivate;
        BOOL whiteShown, privateEnabled;
    };
    const Case cases[] = {
        {1, 1, 0, TRUE, FALSE},  // a public item that keeps its text cannot become private
        {1, 0, 1, FALSE, TRUE},
        {0, 1, 0, TRUE, FALSE},
        {0, 0, 0, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        form_.ownColumn = c.ownColumn;
        form_.fullRight = c.fullRight;
        form_.isPrivate = c.isPrivate;
        // -1 is neither TRUE nor FALSE, so a fill that never ran cannot pass for a result.
        BOOL whiteShown = -1, privateEnabled = -1;
        RunAppointment([&](HWND dialog) {
            // IsWindowVisible is true only if the dialog is shown too, so the fill has to run
            // after the dialog has appeared.
            whiteShown = IsWindowVisible(GetDlgItem(dialog, IDC_DRAVIK_WHITE));
            privateEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_DRAVIK_PRIVATE));
            return IDCANCEL;
        });
        EXPECT_EQ(c.whiteShown, whiteShown) << c.ownColumn << c.fullRight << c.isPrivate;
        EXPECT_EQ(c.privateEnabled, privateEnabled) << c.ownColumn << c.fullRight << c.isPrivate;
    }

    form_.ownColumn = 1;
    form_.isPrivate = 0;
    form_.colour = 0xFFFFFF;
    // The text must be empty at the start, since a public item that keeps its text has its private
    // box disabled.
    form_.text.clear();
    const INT_PTR answer = RunAppointment([](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_DRAVIK_TEXT, "内緒の話");
        CheckDlgButton(dialog, IDC_DRAVIK_PRIVATE, BST_CHECKED);
        // CheckDlgButton changes the mark without notifying the dialog, so the click message has
        // to be sent by hand for the dialog to react.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_DRAVIK_PRIVATE, BN_CLICKED), 0);
        return IsWindowVisible(GetDlgItem(dialog, IDC_DRAVIK_WHITE)) ? IDCANCEL : IDOK;
    });
    EXPECT_EQ(IDOK, answer);
    EXPECT_EQ(1, form_.isPrivate);
    EXPECT_EQ(AppointmentForm::kGreen, form_.colour);
    EXPECT_EQ("内緒の話", form_.text);
}

// The text holds 120 bytes, whatever the edit counts: characters typed at its end past that
// are refused, and a long paste in its middle keeps what fits before the caret.
TEST_F(AppointmentDialogTest, TheTextHoldsOneHundredAndTwentyBytes)
{
    // Each of these characters takes two bytes: the 4 bytes of the starting text and 58 x 2 = 116
    // more make exactly 120.
    std::string kanji;
    for (int i = 0; i < 58; ++i) kanji += "会";
    struct Case {
        const char* what;
        std::function<void(HWND edit)> input;
        std::string expected;
    };
    const Case cases[] = {
        {"typed at the end",
         [](HWND edit) {
             SendMessageW(edit, EM_SETSEL, 2, 2);
             // Of the 70 characters typed, 58 fit and the last 12 must be refused.
             for (int i = 0; i < 70; ++i) SendMessageW(edit, WM_CHAR, 0x4F1A, 1);  // 会
         },
         "会議" + kanji},
        {"pasted in the middle",
         [](HWND edit) {
             SendMessageW(edit, EM_SETSEL, 1, 1);
             // The starting text leaves 120 - 4 = 116 bytes free, so 116 of the 130 pasted go in
             // and the character after the caret survives. The temporary string lives until
             // SendMessage has returned.
             SendMessageA(edit, EM_REPLACESEL, TRUE,
                          reinterpret_cast<LPARAM>(std::string(130, 'x').c_str()));
         },
         "会" + std::string(116, 'x') + "議"},
    };
    for (const Case& c : cases) {
        // The previous case's OK left a full 120 bytes in the form, which would leave no room for
        // this one.
        form_.text = "会議";
        std::string shown;
        const INT_PTR answer = RunAppointment([&](HWND dialog) {
            const HWND edit = GetDlgItem(dialog, IDC_DRAVIK_TEXT);
            SetFocus(edit);
            c.input(edit);
            // Read before OK, so the limit is proved on the edit itself and not just on what the
            // form receives.
            shown = Text(dialog, IDC_DRAVIK_TEXT);
            return IDOK;
        });
        EXPECT_EQ(IDOK, answer) << c.what;
        EXPECT_EQ(c.expected, shown) << c.what;
        EXPECT_EQ(c.expected, form_.text) << c.what;
    }
}

// A running result that starts in the future is accepted after its notice.
TEST_F(AppointmentDialogTest, AResultStartingLaterIsAcceptedAfterItsNotice)
{
    form_.planFrom = "2026/12/14 09:00";
    form_.planTo = "2026/12/14 10:00";
    // The notice comes up while DoModal is still running, so its driver must be in place
    // beforehand to answer it.
    MessageBoxDriver boxes(IDOK);
    std::string shown;
    DialogDriver driver(IDC_DRAVIK_START_DATE, [&](HWND dialog) {
        shown = Text(dialog, IDC_DRAVIK_TEXT);
        SetDlgItemTextA(dialog, IDC_DRAVIK_START_DATE, "2029/12/31");
        // An empty end date together with an empty end time makes the result a running one, and OK
        // accepts it although the appointment dialog refuses a missing end time.
        SetDlgItemTextA(dialog, IDC_DRAVIK_END_DATE, "");
        SetDlgItemTextA(dialog, IDC_DRAVIK_END_TIME, "");
        return IDOK;
    });
    ResultDialog dialog(Instance(), host_, host_, form_);
    EXPECT_EQ(IDOK, dialog.DoModal());
    // The result's text opens with a line giving the planned period, followed by the item's own
    // text.
    EXPECT_EQ("2026/12/14 09:00 ～ 2026/12/14 10:00\r\n会議", shown);
    EXPECT_EQ("2029/12/31", form_.startDate);
    EXPECT_EQ("", form_.endDate);
    // This stops the test if no notice came, as the next line reads the first box.
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("実績の開始時間が未来のため、表示されません。", boxes.Boxes()[0].text);
}

}  // namespace
