// The mail dialogs of the message window in-process, driven through their controls: the mail
// settings dialog's checks in order, its notices, and what it hands back.
#include "foundation/GdiOwners.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/window/ComplaintMailContext.h"
#include "plugins/messages/window/MailSettingsContext.h"
#include "plugins/messages/window/QuelmResources.h"
#include "support/BoxRecorder.h"
#include "support/DialogDriver.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

HINSTANCE Module()
{
    return GetModuleHandleA(nullptr);
}

std::vector<LPARAM> g_timerSwitches;

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MainWindowMessage::UM_TIMERS_ENABLE) g_timerSwitches.push_back(lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The host's main window: it records the timer switches and owns the dialogs.
struct Host {
    Host()
    {
        RegisterTestClass("MailDialogsHost", HostProc);
        window = CreateWindowA("MailDialogsHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                               nullptr, nullptr, Module(), nullptr);
        g_timerSwitches.clear();
        RecordedBoxes().clear();
        previous = SetMessageBoxHandler(RecordBox);
    }
    ~Host()
    {
        SetMessageBoxHandler(previous);
        DestroyWindow(window);
    }
    HWND window;
    MessageBoxHandler previous;
};

std::string EditText(HWND dialog, int id)
{
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Presses OK and tells where the focus went and which notice came, if any.
struct OkResult {
    int focus;
    std::string notice;
};
OkResult PressOk(HWND dialog)
{
    const size_t boxes = RecordedBoxes().size();
    SendMessageA(dialog, WM_COMMAND, IDC_QUELM_SETTINGS_OK, 0);
    OkResult result = {GetDlgCtrlID(GetFocus()), ""};
    if (RecordedBoxes().size() > boxes) result.notice = RecordedBoxes().back().text;
    return result;
}

// A refused OK keeps the dialog on the field at fault, in the order the checks run; Cancel
// then hands back the values of the opening, and the host's timers are held meanwhile.
TEST(MailSettingsDialog, RefusedOksKeepTheDialogOnTheFieldAtFault)
{
    Host host;
    std::vector<OkResult> results;
    std::string shownInterval, shownGood;
    DialogDriver driver(IDC_QUELM_SETTINGS_INTERVAL, [&](HWND dialog) {
        shownInterval = EditText(dialog, IDC_QUELM_SETTINGS_INTERVAL);
        shownGood = EditText(dialog, IDC_QUELM_SETTINGS_GOOD_TEXT);
        SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_GOOD_TEXT, "");
        SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_BAD_TEXT, "");
        SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_PASSWORD, "");
        SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_INTERVAL, "");
        results.push_back(PressOk(dialog));
        SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_GOOD_TEXT, "はい");
        results.push_back(PressOk(dialog));
        SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_BAD_TEXT, "いいえ");
        results.push_back(PressOk(dialog));
        SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_PASSWORD, "pw");
        results.push_back(PressOk(dialog));
        results.push_back({0, EditText(dialog, IDC_QUELM_SETTINGS_INTERVAL)});
        SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_INTERVAL, "0");
        return IDCANCEL;
    });
    std::string good, bad, password, sign;
    int interval = 0;
    {
        MailSettingsContext context(Module(), host.window, host.window, "了解しました",
                                    "できません", "", "--\r\n佐々木", 12);
        EXPECT_EQ(IDCANCEL, context.Run());
        EXPECT_EQ((std::vector<LPARAM>{0}), g_timerSwitches);
        context.GetValues(&good, &bad, &password, &sign, &interval);
    }
    EXPECT_EQ((std::vector<LPARAM>{0, 1}), g_timerSwitches);
    EXPECT_EQ("12", shownInterval);
    EXPECT_EQ("了解しました", shownGood);
    ASSERT_EQ(5u, results.size());
    EXPECT_EQ(IDC_QUELM_SETTINGS_GOOD_TEXT, results[0].focus);
    EXPECT_EQ("文章が入力されていません。", results[0].notice);
    EXPECT_EQ(IDC_QUELM_SETTINGS_BAD_TEXT, results[1].focus);
    EXPECT_EQ("文章が入力されていません。", results[1].notice);
    EXPECT_EQ(IDC_QUELM_SETTINGS_PASSWORD, results[2].focus);
    EXPECT_EQ("パスワードが入力されていません。", results[2].notice);
    // The empty interval becomes "1" without a notice.
    EXPECT_EQ(IDC_QUELM_SETTINGS_INTERVAL, results[3].focus);
    EXPECT_EQ("", results[3].notice);
    EXPECT_EQ("1", results[4].notice);
    EXPECT_EQ(3u, RecordedBoxes().size());
    EXPECT_EQ("FERROWYN 通知", RecordedBoxes()[0].caption);
    // Cancel: the values of the opening.
    EXPECT_EQ("了解しました", good);
    EXPECT_EQ("できません", bad);
    EXPECT_EQ("", password);
    EXPECT_EQ("--\r\n佐々木", sign);
    EXPECT_EQ(12, interval);
}

// An empty signature is taken, and an interval field emptied is set to "1" by the first OK
// and taken by the second.
TEST(MailSettingsDialog, TheSecondOkTakesTheIntervalSetToOne)
{
    Host host;
    DialogDriver driver(IDC_QUELM_SETTINGS_INTERVAL, [&](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_GOOD_TEXT, "承知しました");
        SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_PASSWORD, "secret");
        SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_SIGN, "");
        SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_INTERVAL, "");
        SendMessageA(dialog, WM_COMMAND, IDC_QUELM_SETTINGS_OK, 0);
        return IDC_QUELM_SETTINGS_OK;
    });
    MailSettingsContext context(Module(), host.window, host.window, "了解しました", "できません",
                                "", "署名", 10);
    EXPECT_EQ(IDOK, context.Run());
    std::string good, bad, password, sign;
    int interval = 0;
    context.GetValues(&good, &bad, &password, &sign, &interval);
    EXPECT_EQ("承知しました", good);
    EXPECT_EQ("できません", bad);
    EXPECT_EQ("secret", password);
    EXPECT_EQ("", sign);
    EXPECT_EQ(1, interval);
    EXPECT_TRUE(RecordedBoxes().empty());
}

// Every label of the dialog shows whole: its text on one line, in the label's font, is no
// wider than the label.
TEST(MailSettingsDialog, EveryLabelFitsItsText)
{
    Host host;
    std::vector<std::string> cut;
    int labels = 0;
    DialogDriver driver(IDC_QUELM_SETTINGS_INTERVAL, [&](HWND dialog) {
        for (HWND child = GetWindow(dialog, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            char className[16] = {};
            GetClassNameA(child, className, sizeof className);
            if (lstrcmpiA(className, "Static") != 0) continue;
            ++labels;
            char text[128] = {};
            GetWindowTextA(child, text, sizeof text);
            RECT client = {};
            GetClientRect(child, &client);
            RECT needed = {};
            {
                const WindowDC dc(child);
                const SelectedObject font(
                    dc, reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)));
                DrawTextA(dc, text, -1, &needed, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            }
            if (needed.right > client.right || needed.bottom > client.bottom)
                cut.push_back(std::string(text) + " " + std::to_string(needed.right) + "x" +
                              std::to_string(needed.bottom) + " in " +
                              std::to_string(client.right) + "x" + std::to_string(client.bottom));
        }
        return IDCANCEL;
    });
    MailSettingsContext context(Module(), host.window, host.window, "了解", "不可", "", "", 1);
    EXPECT_EQ(IDCANCEL, context.Run());
    EXPECT_EQ(4, labels);
    EXPECT_EQ(std::vector<std::string>{}, cut);
}

// The support address and subject are filled in, a signature of 40000 bytes shows as its
// first 32766; "No" to the empty subject's question keeps the dialog, and the next "送信"
// fills the record once, addressed to the support address.
TEST(ComplaintMailDialog, SendsToTheSupportAddressOnceTheSubjectIsThere)
{
    Host host;
    std::string to, subject;
    size_t bodyLength = 0;
    std::vector<size_t> addressCounts;
    DialogDriver driver(IDC_QUELM_COMPLAINT_BODY, [&](HWND dialog) {
        to = EditText(dialog, IDC_QUELM_COMPLAINT_TO);
        subject = EditText(dialog, IDC_QUELM_COMPLAINT_SUBJECT);
        bodyLength =
            static_cast<size_t>(GetWindowTextLengthA(GetDlgItem(dialog, IDC_QUELM_COMPLAINT_BODY)));
        SetDlgItemTextA(dialog, IDC_QUELM_COMPLAINT_SUBJECT, "");
        SendMessageA(dialog, WM_COMMAND, IDC_QUELM_COMPLAINT_SEND, 0);
        SetDlgItemTextA(dialog, IDC_QUELM_COMPLAINT_SUBJECT, "印刷できません");
        SetDlgItemTextA(dialog, IDC_QUELM_COMPLAINT_BODY, "印刷ボタンが反応しません。");
        return IDC_QUELM_COMPLAINT_SEND;
    });
    std::vector<ListedAddress> addresses;
    MessageRecord record;
    {
        ComplaintMailContext context(Module(), host.window, host.window, &addresses, &record,
                                     std::string(40000, 's').c_str());
        EXPECT_EQ(IDOK, context.Run());
    }
    EXPECT_EQ("support@ferrowyn.example", to);
    EXPECT_EQ("FERROWYN クレーム", subject);
    EXPECT_EQ(32766u, bodyLength);
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("このメールには件名がありません。送信しますか？", RecordedBoxes()[0].text);
    ASSERT_EQ(1u, addresses.size());
    EXPECT_EQ("support@ferrowyn.example", addresses[0].address);
    EXPECT_EQ(ListedAddress::kTo, addresses[0].kind);
    EXPECT_STREQ("印刷できません", record.GetSubject());
    EXPECT_STREQ("印刷ボタンが反応しません。", record.GetText());
    EXPECT_EQ(1, record.GetKind());
    EXPECT_GT(record.GetWriteTime().GetValue(), 0);
    EXPECT_EQ(record.GetWriteTime().GetValue(), record.GetSentTime().GetValue());
    EXPECT_EQ((std::vector<LPARAM>{0, 1}), g_timerSwitches);
}

// "No" to the empty body's question keeps the dialog with the caret at the body's start and
// collects no address; Cancel then leaves the record as it was.
TEST(ComplaintMailDialog, AnEmptyBodyAskedNoStaysOnTheBody)
{
    Host host;
    int focus = 0;
    DWORD selection = 1;
    DialogDriver driver(IDC_QUELM_COMPLAINT_BODY, [&](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_QUELM_COMPLAINT_BODY, "");
        SetFocus(GetDlgItem(dialog, IDC_QUELM_COMPLAINT_SUBJECT));
        SendMessageA(dialog, WM_COMMAND, IDC_QUELM_COMPLAINT_SEND, 0);
        focus = GetDlgCtrlID(GetFocus());
        selection = static_cast<DWORD>(
            SendDlgItemMessageA(dialog, IDC_QUELM_COMPLAINT_BODY, EM_GETSEL, 0, 0));
        return IDCANCEL;
    });
    std::vector<ListedAddress> addresses;
    MessageRecord record;
    ComplaintMailContext context(Module(), host.window, host.window, &addresses, &record, "");
    EXPECT_EQ(IDCANCEL, context.Run());
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("このメールには本文がありません。送信しますか？", RecordedBoxes()[0].text);
    EXPECT_EQ(IDC_QUELM_COMPLAINT_BODY, focus);
    EXPECT_EQ(0u, selection);
    EXPECT_TRUE(addresses.empty());
    EXPECT_EQ(nullptr, record.GetSubject());
}

}  // namespace
