// The schedule's window objects, dialog objects, progress dialog and text drawer under Wine.
#include "FrameTestResources.h"
#include "foundation/GdiOwners.h"
#include "plugins/schedule/window/DialogObject.h"
#include "plugins/schedule/window/DravikResources.h"
#include "plugins/schedule/window/ScheduleStrings.h"
#include "plugins/schedule/window/ScheduleWindow.h"
#include "plugins/shared/progress/ProgressDialog.h"
#include "plugins/shared/tabtext/TabTextDrawer.h"
#include "support/TestWindow.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These tests drive window and dialog classes by sending or posting messages, then compare what
// the objects recorded, returned or measured. Recorder and ScriptedDialog override handlers of the
// classes under test, so a message's route shows up in a vector that the test reads afterwards.
// The text tests draw nothing and compare only measured sizes. Instance() supplies the module for
// window creation and resource loading.
HINSTANCE Instance()
{
    // A null name gives the module of the running executable, so the dialog templates and strings
    // used here must be linked into the test program.
    return GetModuleHandleA(nullptr);
}

TEST(ScheduleWindow, MessagesReachTheirSlots)
{
    struct Case {
        UINT message;
        int slot;
    };
    // The pairs around 0x7FFF and 0x8000 pin the end of the user range: WM_USER to 0x7FFF share
    // slot 19, and the next value has no slot. -1 marks a message without one.
    const Case cases[] = {
        {WM_COMMAND, 0},
        {WM_SIZE, 1},
        {WM_CREATE, 3},
        {WM_KEYUP, 6},
        {WM_LBUTTONDBLCLK, 9},
        {WM_RBUTTONDOWN, 11},
        {WM_TIMER, 14},
        {WM_ACTIVATE, 15},
        {WM_HSCROLL, 18},
        {WM_USER, 19},
        {WM_USER + 9, 19},
        {0x7FFF, 19},
        {0x8000, -1},
        {WM_PALETTECHANGED, 20},
        {WM_QUERYNEWPALETTE, 21},
        {WM_DESTROY, -1},
        {WM_CLOSE, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.slot, ScheduleWindow::SlotTable().SlotOf(c.message)) << c.message;
    }
    // Slots count from 0, so slot 21 for WM_QUERYNEWPALETTE is the last of 22.
    EXPECT_EQ(22, ScheduleWindow::SlotTable().SlotCount());
}

class Recorder : public ScheduleWindow {
public:
    std::vector<UINT> userMessages;

protected:
    LRESULT OnUserMessage(HWND, UINT msg, WPARAM, LPARAM) override
    {
        userMessages.push_back(msg);
        // An arbitrary nonzero result, which lets the sender tell this handler's answer from the 0
        // of an unhandled message.
        return 7;
    }
};

TEST(ScheduleWindow, AWindowIsAChildOfADoubleClickClass)
{
    const TestWindow parent("STATIC", WS_POPUP, {0, 0, 100, 100});
    Recorder window;
    ASSERT_EQ(1, window.Create("FrameTestClass", "", 0, 0, 0, 50, 50, parent, nullptr, Instance(),
                               nullptr, nullptr));
    // None of the arguments to Create contains WS_CHILD, so the bit must come from the class
    // itself.
    EXPECT_NE(0, GetWindowLongPtrA(window.GetHwnd(), GWL_STYLE) & WS_CHILD);
    EXPECT_NE(0u, GetClassLongPtrA(window.GetHwnd(), GCL_STYLE) & CS_DBLCLKS);
    EXPECT_EQ(7, SendMessageA(window.GetHwnd(), WM_USER + 9, 0, 0));
    EXPECT_EQ(0, SendMessageA(window.GetHwnd(), 0x8000, 0, 0));
    // 0x8000 was sent too, but it is absent here because it has no slot and so never reaches
    // OnUserMessage.
    EXPECT_EQ(std::vector<UINT>({WM_USER + 9}), window.userMessages);
}

// Posts its own script at the start and records which handler each command reached.
class ScriptedDialog : public DialogObject {
public:
    ScriptedDialog() : DialogObject(IDD_FRAME_TEST, Instance(), nullptr) {}
    std::vector<std::string> calls;

protected:
    INT_PTR OnInitDialog(HWND hwnd, UINT, WPARAM, LPARAM) override
    {
        calls.push_back("init");
        // Posted, not sent: the commands wait in the queue until initialisation has returned, then
        // run in this order in the modal loop.
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDC_FRAME_BUTTON, BN_CLICKED), 0);
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDC_FRAME_EDIT, EN_CHANGE), 0);
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDC_FRAME_LIST, LBN_SELCHANGE), 0);
        PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
        PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
        return 1;
    }
    INT_PTR OnCommand(HWND, UINT, WPARAM wParam, LPARAM) override
    {
        calls.push_back("command " + std::to_string(LOWORD(wParam)));
        return 1;
    }
    INT_PTR OnEditChange(HWND, UINT, WPARAM, LPARAM) override
    {
        calls.push_back("edit");
        return 1;
    }
    // The first OK is refused, as an input check does: the dialog stays.
    INT_PTR OnOK(HWND, UINT, WPARAM, LPARAM) override
    {
        calls.push_back("ok");
        // Only the second OK returns 1. The script must therefore post IDOK twice, or DoModal
        // would not return.
        return ++oks_ == 2 ? 1 : 0;
    }

private:
    int oks_ = 0;
};

TEST(DialogObject, CommandsReachTheirHandlersAndARefusedOkKeepsTheDialog)
{
    ScriptedDialog dialog;
    EXPECT_EQ(IDOK, dialog.DoModal());
    // The list's LBN_SELCHANGE leaves no entry: it reaches neither OnCommand nor OnEditChange,
    // unlike the button's click.
    EXPECT_EQ(std::vector<std::string>({"init", "command 101", "edit", "ok", "ok"}), dialog.calls);
}

TEST(ProgressDialog, TheLineCountsTheStepsAgainstTheTotal)
{
    const std::string prefix = LoadScheduleString(Instance(), IDS_DRAVIK_PROGRESS_PREFIX);
    ASSERT_EQ("処理中･･･", prefix);
    ProgressDialog progress(Instance(), nullptr, 10, "FERROWYN", prefix.c_str());
    const HWND dialog = progress.Create(IDD_DRAVIK_PROGRESS);
    ASSERT_TRUE(dialog);
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ("FERROWYN", caption);
    EXPECT_EQ(prefix + "0/10", progress.GetText());
    for (int done = 1; done <= 10; ++done) {
        // The step number travels in lParam; wParam stays 0.
        SendMessageA(dialog, ProgressDialog::UM_PROGRESS_STEP, 0, done);
    }
    EXPECT_EQ(prefix + "10/10", progress.GetText());
    EXPECT_EQ(10, SendMessageA(GetDlgItem(dialog, 1), PBM_GETPOS, 0, 0));
    DestroyWindow(dialog);
    progress.Release();
    // The text is read once more after the window is destroyed and the dialog released, and must
    // then be empty.
    EXPECT_EQ("", progress.GetText());
}

TEST(TabTextDrawer, TabsAreExpandedAndLongTextsCutTo30000Bytes)
{
    const MemoryDC dc(nullptr);
    TabTextDrawer drawer;
    auto width = [&](const std::string& text) {
        RECT rect = {0, 0, 10, 10};
        // DT_CALCRECT only measures, widening rect.right to fit the line. DT_EXPANDTABS is not
        // passed, so the expansion is up to the drawer.
        drawer.Draw(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX,
                    nullptr);
        return rect.right;
    };
    // Tab stops lie 8 characters apart: after "a" the tab fills columns 1 to 7, which equals seven
    // spaces.
    EXPECT_EQ(width("a       b"), width("a\tb"));
    // Words broken into lines: the height grows with the text up to its first 30000 bytes.
    auto height = [&](size_t words) {
        std::string text;
        for (size_t i = 0; i < words; ++i) text += "abcd ";
        RECT rect = {0, 0, 200, 10};
        drawer.Draw(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX, nullptr);
        return rect.bottom;
    };
    // Each word is 5 bytes, so 6000 words make exactly 30000 bytes, and the 40000 bytes of 8000
    // words are cut to the same text.
    EXPECT_EQ(height(6000), height(8000));
    // 5000 words are 25000 bytes, below the limit. The smaller height shows that the cut does not
    // come earlier than that.
    EXPECT_LT(height(5000), height(6000));
}

}  // namespace
