// The message window's parts in-process, in windows of the test's own: every notice as a real
// message box (text, caption, buttons, icon), the popup message window, and the scroll bar.
#include "../model/FakeOrganisation.h"
#include "foundation/MessageBoxSeam.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/messages/view/ScrollRules.h"
#include "plugins/messages/window/MessagePopup.h"
#include "plugins/messages/window/MessageScrollBar.h"
#include "plugins/messages/window/NoticeContext.h"
#include "plugins/messages/window/PopupMenu.h"
#include "plugins/messages/window/QuelmResources.h"
#include "support/MessageBoxDriver.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// With a null name GetModuleHandleA returns the module of the running executable, so OwnIcon finds
// the plug-in's icons only if their resources are linked into the test program itself.
HINSTANCE Module()
{
    return GetModuleHandleA(nullptr);
}

// A top-level window of the test's own, the owner of what it opens; hidden, since under a
// display without a window manager hiding a shown window takes long.
struct Owner {
    // Without WS_VISIBLE in its style the window stays hidden, yet its handle serves as owner for
    // message boxes and popups alike.
    Owner()
    {
        window = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW, 100, 100, 600, 400,
                                 nullptr, nullptr, Module(), nullptr);
    }
    ~Owner()
    {
        // Null after a failed creation, or a window already destroyed, is passed over here.
        if (IsWindow(window)) DestroyWindow(window);
    }
    HWND window;
};

// The look of an icon of the system's, or of the plug-in's own.
std::vector<COLORREF> SystemIcon(LPCSTR id)
{
    return MessageBoxDriver::Look(LoadIconA(nullptr, id));
}

// Both icon helpers return a list of colours, so a test compares what two icons look like and not
// their handles. MAKEINTRESOURCEA passes the number in the place of a resource name.
std::vector<COLORREF> OwnIcon(int id)
{
    return MessageBoxDriver::Look(LoadIconA(Module(), MAKEINTRESOURCEA(id)));
}

// The notices' flag sets: buttons, icon, modality.
const UINT kM1 = MB_OK | MB_ICONINFORMATION | MB_TASKMODAL | MB_SETFOREGROUND;
// kM2 and kM3 differ in MB_TASKMODAL alone, and so do kM1 and kM4. Swapping one for the other in a
// table changes the expected modality and nothing that can be seen in the text or the buttons.
const UINT kM2 = MB_YESNO | MB_ICONINFORMATION | MB_TASKMODAL | MB_SETFOREGROUND;
const UINT kM3 = MB_YESNO | MB_ICONINFORMATION | MB_SETFOREGROUND;
const UINT kM4 = MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND;
// MB_ICONSTOP is the same flag as MB_ICONHAND, which is why the box test looks for IDI_HAND on a
// notice with this set.
const UINT kM5 = MB_RETRYCANCEL | MB_ICONSTOP | MB_SETFOREGROUND;
const UINT kM6 = MB_OK | MB_ICONSTOP | MB_SETFOREGROUND;
const UINT kM7 = MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND;

// What the message-box seam was given.
struct Shown {
    void* owner;
    std::string text, caption;
    unsigned flags;
};
// Record has no argument for a context, so its calls are gathered at namespace scope. A test
// clears the list before it installs Record; otherwise entries of an earlier test would shift the
// indexes and the count.
std::vector<Shown> g_shown;

// Stands in for the box without opening one. Text and caption are copied into strings, so an entry
// stays readable after the notice has released its own buffers; both must be non-null for that
// copy. The answer is IDOK whatever buttons the flags ask for.
int Record(void* owner, const char* text, const char* caption, unsigned flags)
{
    g_shown.push_back({owner, text, caption, flags});
    return IDOK;
}

TEST(NoticeContext, EveryNoticeSaysItsTextWithItsCaptionAndFlags)
{
    // Row i is compared with the i-th recorded call, and the calls are made by walking this same
    // table, so rows may be reordered freely. Only notices without parameters fit the member
    // pointer's type; those that take a record or an organisation have their own test below.
    const struct {
        int (NoticeContext::*show)();
        std::string text, caption;
        UINT flags;
    } notices[] = {
        {&NoticeContext::ShowNoPassword, "パスワードが入力されていません。", "FERROWYN 通知", kM1},
        {&NoticeContext::ShowNoText, "文章が入力されていません。", "FERROWYN 通知", kM1},
        {&NoticeContext::AskNoSubject, "このメールには件名がありません。送信しますか？",
         "FERROWYN 確認", kM2},
        {&NoticeContext::AskNoBody, "このメールには本文がありません。送信しますか？",
         "FERROWYN 確認", kM2},
        {&NoticeContext::ShowBadAddress, "メールアドレスが正しくありません。", "FERROWYN 通知",
         kM1},
        {&NoticeContext::AskSendUnsent,
         "まだ送信されていないメールがあります。送信して終わりますか？", "FERROWYN 確認", kM3},
        {&NoticeContext::ShowNotOwnDelete, "自分以外のメッセージの削除はできません。",
         "FERROWYN 通知", kM4},
        {&NoticeContext::ShowNotShowable,
         "送信されていますが、送信者と受信者の両方が組織図で選択されていないため、表示できません。",
         "FERROWYN 通知", kM4},
        {&NoticeContext::ShowBadSmtpServer,
         "SMTPサーバーアドレスが不正です。管理者にお問い合わせください。", "FERROWYN 通知", kM4},
        {&NoticeContext::ShowBadPopServer,
         "POP3サーバーアドレスが不正です。管理者にお問い合わせください。", "FERROWYN 通知", kM4},
        {&NoticeContext::ShowBadPopPassword,
         "POP3パスワードが不正なため、メールを受信できません。正しいパスワードを入力してください。",
         "FERROWYN 通知", kM4},
        {&NoticeContext::ShowSenderRemoved,
         "組織図から削除されたユーザーのメッセージなので、返答できません。", "FERROWYN 通知", kM4},
        {&NoticeContext::ShowAlreadyDeleted, "すでにメッセージが削除されています。",
         "FERROWYN 通知", kM4},
        {&NoticeContext::ShowReplyAlreadyDeleted, "すでに返答メッセージが削除されています。",
         "FERROWYN 通知", kM4},
        {&NoticeContext::ShowCreateFailed,
         "大変申し訳ありません。サーバーに異常が発生し、メッセージを作成できません。",
         "FERROWYN 通知", kM5},
        {&NoticeContext::ShowChangeFailed,
         "大変申し訳ありません。サーバーに異常が発生し、メッセージを変更できません。",
         "FERROWYN 通知", kM5},
        {&NoticeContext::ShowDeleteFailed,
         "大変申し訳ありません。サーバーに異常が発生し、メッセージを削除できません。",
         "FERROWYN 通知", kM5},
        {&NoticeContext::ShowReplyCreateFailed,
         "大変申し訳ありません。サーバーに異常が発生し、返答メッセージを作成できません。",
         "FERROWYN 通知", kM5},
        {&NoticeContext::ShowReplyChangeFailed,
         "大変申し訳ありません。サーバーに異常が発生し、返答メッセージを変更できません。",
         "FERROWYN 通知", kM5},
        {&NoticeContext::ShowReplyDeleteFailed,
         "大変申し訳ありません。サーバーに異常が発生し、返答メッセージを削除できません。",
         "FERROWYN 通知", kM5},
        {&NoticeContext::ShowMailCreateFailed,
         "大変申し訳ありません。サーバーに異常が発生し、メールを作成できません。", "FERROWYN 通知",
         kM5},
        {&NoticeContext::ShowMailDeleteFailed,
         "大変申し訳ありません。サーバーに異常が発生し、メールを削除できません。", "FERROWYN 通知",
         kM5},
        {&NoticeContext::ShowMailForwardFailed,
         "大変申し訳ありません。サーバーに異常が発生し、メールを転送できません。", "FERROWYN 通知",
         kM5},
        {&NoticeContext::ShowReplyMailCreateFailed,
         "大変申し訳ありません。サーバーに異常が発生し、返答メールを作成できません。",
         "FERROWYN 通知", kM5},
        {&NoticeContext::ShowReplyMailDeleteFailed,
         "大変申し訳ありません。サーバーに異常が発生し、返答メールを削除できません。",
         "FERROWYN 通知", kM5},
        {&NoticeContext::ShowReplyMailForwardFailed,
         "大変申し訳ありません。サーバーに異常が発生し、返答メールを転送できません。",
         "FERROWYN 通知", kM5},
        {&NoticeContext::ShowMailSaveFailed,
         "大変申し訳ありません。サーバーに異常が発生し、受信メールを保存できません。",
         "FERROWYN 通知", kM5},
        {&NoticeContext::ShowAttachmentWriteFailed,
         "大変申し訳ありません。FERROWYNサーバーとの通信が正常に行えなかった為、FERROWYN内での添付"
         "ファイルの書き込みができません。",
         "FERROWYN 通知", kM6},
        {&NoticeContext::ShowAttachmentReadFailed,
         "大変申し訳ありません。FERROWYNサーバーとの通信が正常に行えなかった為、FERROWYN内での添付"
         "ファイルの読み込みができません。",
         "FERROWYN 通知", kM6},
        {&NoticeContext::ShowAttachmentDeleteFailed,
         "大変申し訳ありません。サーバに異常が発生し、添付ファイルを削除できません。",
         "FERROWYN 通知", kM5},
        {&NoticeContext::ShowPrinterError1,
         "プリンターが正しく設定されていない為\nプリンター情報が取得できません。\nエラー番号 ： "
         "PRN0001",
         "FERROWYN 通知", kM4},
        {&NoticeContext::ShowPrinterError2,
         "プリンターが正しく設定されていない為\nプリンター情報が取得できません。\nエラー番号 ： "
         "PRN0002",
         "FERROWYN 通知", kM4},
        {&NoticeContext::ShowNoMailForComplaint,
         "現在の設定ではメールを使用できない為、クレームのメールを送ることができません。管理者に問"
         "い合わせてメールの設定をして下さい。",
         "FERROWYN 通知", kM7},
        {&NoticeContext::ShowForwardCut,
         "メールのサイズが巨大な為、全内容を転送することができません。内容は編集可能なサイズにカッ"
         "トされます。",
         "FERROWYN 通知", kM4},
        {&NoticeContext::ShowReplySubjectCut,
         "送信メッセージの件名が巨大であった為、返答の件名は編集可能なサイズにカットされます。",
         "FERROWYN 通知", kM4},
    };
    Owner owner;
    NoticeContext context(Module(), owner.window);
    g_shown.clear();
    // The handler is process-wide state, so the previous one is kept and put back. Between the two
    // calls only EXPECT checks stand, because an ASSERT that failed there would return from the
    // test and leave Record installed for the tests after it.
    const MessageBoxHandler previous = SetMessageBoxHandler(Record);
    // The yes/no questions are expected to return IDOK too: that is Record's answer, and a notice
    // has to hand it on unchanged. The parentheses around the member access are needed, since a
    // call binds tighter than the .* operator.
    for (const auto& notice : notices) EXPECT_EQ(IDOK, (context.*notice.show)());
    SetMessageBoxHandler(previous);
    // An ASSERT, because the loop below runs to the size of g_shown and would read past the table
    // if a notice had opened more than one box.
    ASSERT_EQ(sizeof notices / sizeof notices[0], g_shown.size());
    for (size_t i = 0; i < g_shown.size(); ++i) {
        EXPECT_EQ(notices[i].text, g_shown[i].text);
        EXPECT_EQ(notices[i].caption, g_shown[i].caption) << notices[i].text;
        EXPECT_EQ(notices[i].flags, g_shown[i].flags) << notices[i].text;
        EXPECT_EQ(owner.window, g_shown[i].owner);
    }
}

// Real boxes, read by the box driver: the buttons and the icon that the flags bring.
TEST(NoticeContext, TheBoxesShowTheirButtonsAndIcons)
{
    Owner owner;
    // IDCANCEL is the answer for the first box; SetAnswer changes it before the later ones.
    MessageBoxDriver driver(IDCANCEL);
    NoticeContext context(Module(), owner.window);
    EXPECT_EQ(IDCANCEL, context.ShowCreateFailed());
    // The expected buttons stand in rising order of their identifiers, not as they appear on the
    // screen: IDCANCEL is 2 and IDRETRY is 4, though Retry is drawn to the left of Cancel.
    EXPECT_EQ((std::vector<int>{IDCANCEL, IDRETRY}), driver.Boxes().back().buttons);
    EXPECT_TRUE(SystemIcon(IDI_HAND) == driver.Boxes().back().icon);
    driver.SetAnswer(IDNO);
    EXPECT_EQ(IDNO, context.AskNoSubject());
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), driver.Boxes().back().buttons);
    EXPECT_TRUE(SystemIcon(IDI_INFORMATION) == driver.Boxes().back().icon);
    // Shows that the comparison can tell icons apart. If all looks came out equal, the matches
    // above would prove nothing.
    EXPECT_FALSE(SystemIcon(IDI_HAND) == driver.Boxes().back().icon);
    // The questions before a deletion: Enter keeps what they ask about.
    driver.SetAnswer(MessageBoxDriver::kEnter);
    // Enter presses the default button, so the IDNO returned here shows that No is the default,
    // and the IDCANCEL from the next box shows the same of Cancel.
    EXPECT_EQ(IDNO, context.AskDeleteExpired());
    EXPECT_EQ("期限の過ぎたメッセージがあります。削除しますか？", driver.Boxes().back().text);
    EXPECT_EQ(IDCANCEL, context.ShowIconBox("削除しますか？", "FERROWYN 捨てる"));
    EXPECT_EQ("削除しますか？", driver.Boxes().back().text);
    EXPECT_EQ((std::vector<int>{IDOK, IDCANCEL}), driver.Boxes().back().buttons);
    EXPECT_TRUE(OwnIcon(IDI_QUELM_DELETE) == driver.Boxes().back().icon);
    // An answer arrived: the icon of the answer given.
    driver.SetAnswer(IDOK);
    FakeOrganisation org = FakeOrganisation::Demo();
    HostQueries queries(org);
    NameCache names(queries);
    MessageRecord record;
    record.SetReceiverId(10002);
    record.SetReplyText("はい");
    // Answer 1 must bring the yes icon and answer 0 the no icon, on the same record with nothing
    // else changed.
    for (int answer : {1, 0}) {
        record.SetAnswer(answer);
        EXPECT_EQ(IDOK, context.ShowReplyArrived(record, names));
        EXPECT_EQ((std::vector<int>{IDOK}), driver.Boxes().back().buttons);
        EXPECT_TRUE(OwnIcon(answer ? IDI_QUELM_ANSWER_YES : IDI_QUELM_ANSWER_NO) ==
                    driver.Boxes().back().icon)
            << answer;
    }
}

// The composed notices: names from the organisation (a user it no longer holds by the
// record's own names) and the excerpt of the text.
TEST(NoticeContext, ComposedNoticesNameTheUsersAndQuoteTheText)
{
    FakeOrganisation org = FakeOrganisation::Demo();
    HostQueries queries(org);
    NameCache names(queries);
    Owner owner;
    NoticeContext context(Module(), owner.window);
    g_shown.clear();
    // The six calls up to the restoring of the handler must stay in the order of the rows in
    // expected, which are matched by index alone.
    const MessageBoxHandler previous = SetMessageBoxHandler(Record);

    MessageRecord record;
    record.SetSenderId(10003);
    record.SetReceiverId(10002);
    record.SetText("一行目\r\n二行目\r\n三行目");
    context.AskReplyNow(record, names);
    // A sender the organisation no longer holds: the names the record carries.
    record.SetSenderId(10099);
    // These two fields take the places of the department and the user name: the notice is expected
    // to begin with 旧営業部元社員, the one directly followed by the other.
    record.SetShortText1("旧営業部");
    record.SetSenderAddress("元社員");
    context.AskReplyNow(record, names);
    record.SetReplyText("はい");
    record.SetAnswer(1);
    // The answering user is the receiver, 10002, so the plain wording is expected. With 10005
    // below, the two differ and the notice names both, as a reply on the receiver's behalf. With
    // 10098, whom the organisation lacks, it falls back to the plain wording with the receiver's
    // name.
    record.SetAnsweredBy(10002);
    context.ShowReplyArrived(record, names);
    record.SetAnsweredBy(10005);  // acting for the receiver
    context.ShowReplyArrived(record, names);
    record.SetAnsweredBy(10098);  // an acting user the organisation no longer holds
    context.ShowReplyArrived(record, names);
    context.ShowNoUsersNotice(queries, 210);
    SetMessageBoxHandler(previous);

    // MB_USERICON stands for an icon from a resource and not one of the system's; which icon it is
    // does not show in the flags, so the box test above checks that by its look.
    const UINT userIcon = MB_USERICON | MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;
    // The excerpt keeps the first two of the three lines with the break between them and drops the
    // third. The captions of the two reply questions hold two blanks where the others hold one,
    // and the comparison is exact.
    const struct {
        std::string text, caption;
        UINT flags;
    } expected[] = {
        {"営業部高橋大輔からメッセージが届いています。\n「一行目\r\n二行目」\nいますぐ返答しますか"
         "？",
         "FERROWYN  通知", kM2},
        {"旧営業部元社員からメッセージが届いています。\n「一行目\r\n二行目」\nいますぐ返答しますか"
         "？",
         "FERROWYN  通知", kM2},
        {"人事課佐々木美咲から返答メッセージが届いています。\n「はい」", "FERROWYN 通知", userIcon},
        {"東京営業課渡辺翔太から人事課佐々木美咲の代理返答メッセージが届いています。\n「はい」",
         "FERROWYN 通知", userIcon},
        {"人事課佐々木美咲から返答メッセージが届いています。\n「はい」", "FERROWYN 通知", userIcon},
        {"東京営業課にはユーザーが存在しないため送信できません。", "FERROWYN 通知", kM1},
    };
    ASSERT_EQ(sizeof expected / sizeof expected[0], g_shown.size());
    for (size_t i = 0; i < g_shown.size(); ++i) {
        EXPECT_EQ(expected[i].text, g_shown[i].text) << i;
        EXPECT_EQ(expected[i].caption, g_shown[i].caption) << i;
        EXPECT_EQ(expected[i].flags, g_shown[i].flags) << i;
    }
}

// Only the value 1 enables a group: 0 greys the own-message items and 2 greys the address-book
// item. The groups are appended one after another, so the expected rows follow the order of the
// calls, and the count of 15 leaves no room for separators, which would count as items.
TEST(PopupMenu, GroupsAppendTheirItemsGreyedWhenTheirFlagIsNotOne)
{
    PopupMenu menu(Module());
    ASSERT_EQ(1, menu.Create());
    menu.AddSortGroup();
    menu.AddOwnMessageGroup(0);
    menu.AddOwnMessageGroup(1);
    menu.AddMailFirstSet();
    menu.AddMailSecondSet();
    menu.AddToAddressBookGroup(2);
    menu.AddPrintGroup();
    const struct {
        UINT command;
        std::string text;
        bool greyed;
    } expected[] = {
        {10018, "ソート(昇順)", false},
        {10017, "ソート(降順)", false},
        {10011, "メッセージ変更", true},
        {10012, "メッセージ削除  Del", true},
        {10011, "メッセージ変更", false},
        {10012, "メッセージ削除  Del", false},
        {10014, "メールを見る", false},
        {10015, "メール削除", false},
        {10016, "メール転送", false},
        {10007, "メールを見る", false},
        {10008, "メール削除", false},
        {10009, "メール転送", false},
        {21, "アドレス帳に登録する", true},
        {10101, "印刷設定", false},
        {10100, "印刷", false},
    };
    const HMENU handle = menu.GetMenu();
    ASSERT_EQ(static_cast<int>(sizeof expected / sizeof expected[0]), GetMenuItemCount(handle));
    for (int i = 0; i < GetMenuItemCount(handle); ++i) {
        char text[64] = {};
        // Items are read by position because commands 10011 and 10012 each occur twice; a lookup
        // by command could not tell the greyed pair from the enabled one.
        GetMenuStringA(handle, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ(expected[i].command, GetMenuItemID(handle, i)) << i;
        EXPECT_EQ(expected[i].text, text) << i;
        const UINT state = GetMenuState(handle, static_cast<UINT>(i), MF_BYPOSITION);
        EXPECT_EQ(expected[i].greyed, (state & MF_GRAYED) != 0) << i;
    }
    menu.Destroy();
    // The local handle is stale from here on; the menu object has to report null after Destroy.
    EXPECT_EQ(nullptr, menu.GetMenu());
}

class MessagePopupTest : public ::testing::Test {
protected:
    // Loading this library registers the RICHEDIT window class that Pane searches for. The module
    // handle is dropped, so the library stays loaded for the rest of the process.
    static void SetUpTestSuite() { LoadLibraryExA("RICHED32.DLL", nullptr, 0); }

    // Runs the window messages for a moment.
    static HWND Pane(HWND popup)
    {
        // The child check comes first because FindWindowExA with a null parent searches the
        // desktop's windows. A null popup, or one without children, gives null here and not some
        // unrelated window.
        return GetWindow(popup, GW_CHILD) ? FindWindowExA(popup, nullptr, "RICHEDIT", nullptr)
                                          : nullptr;
    }

    static std::string PaneText(HWND popup)
    {
        // The length may count characters, of one or two bytes each.
        const LRESULT length = SendMessageA(Pane(popup), WM_GETTEXTLENGTH, 0, 0);
        // Twice the length leaves room for two-byte characters, plus one for the terminator: a
        // length of 11 gives a buffer of 23 bytes. WM_GETTEXT then returns the bytes really
        // copied, without the terminator, and the string is cut to that.
        std::string text(2 * static_cast<size_t>(length) + 1, '\0');
        text.resize(static_cast<size_t>(SendMessageA(Pane(popup), WM_GETTEXT, text.size(),
                                                     reinterpret_cast<LPARAM>(&text[0]))));
        return text;
    }
};

// The text opens like an RTF document, which a rich edit control may take as formatting. Reading
// it back unchanged, braces included, shows that it was set as plain text.
TEST_F(MessagePopupTest, ShowsItsTextAsWrittenAndIsFoundByItsKeys)
{
    Owner owner;
    MessagePopup first;
    MessagePopup second;
    const std::string text = "{\\rtf1 書式ではない}\r\n二行目";
    const HWND one = first.Create(Module(), owner.window, "題", text.c_str(), 1, 2, 3, 1);
    const HWND two = second.Create(Module(), owner.window, "題", "別", 4, 5, 6, 1);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(text, PaneText(one));
    EXPECT_EQ(GetWindow(one, GW_OWNER), owner.window);

    // The keys 9, 9, 9 belong to no popup here, but a handle that is a live popup is enough for
    // the result 1.
    EXPECT_EQ(1, MessagePopup::Activate(one, 9, 9, 9));
    EXPECT_EQ(one, GetActiveWindow());
    // These keys are those of the first popup, yet a handle that is not a popup must not lead to
    // it: the popup is still there two lines on.
    EXPECT_EQ(0, MessagePopup::Activate(owner.window, 1, 2, 3));  // no popup
    EXPECT_EQ(0, MessagePopup::Activate(nullptr, 1, 2, 4));       // no popup has those keys
    EXPECT_TRUE(IsWindow(one));
    // With a null handle the keys decide. They match the first popup, which is closed, and the
    // result is still 0, so 0 does not mean that nothing happened.
    EXPECT_EQ(0, MessagePopup::Activate(nullptr, 1, 2, 3));
    EXPECT_FALSE(IsWindow(one));
    EXPECT_TRUE(IsWindow(two));
    DestroyWindow(two);
}

TEST_F(MessagePopupTest, ClosesByItsKeysAndOnceItsOwnerIsGone)
{
    for (WPARAM key : {VK_RETURN, VK_ESCAPE, VK_SPACE}) {
        Owner owner;
        MessagePopup popup;
        const HWND window = popup.Create(Module(), owner.window, "題", "本文", 1, 1, 1, 1);
        // The key release goes to the text pane, not to the popup's own window, so the pane has to
        // pass it on for the popup to close.
        SendMessageA(Pane(window), WM_KEYUP, key, 0);
        Pump(200);
        EXPECT_FALSE(IsWindow(window)) << key;
    }
    // Held by pointer so that the owner can be destroyed in the middle of the test, while the
    // popup is still open.
    auto owner = std::make_unique<Owner>();
    MessagePopup popup;
    // The last argument is 2 here and 1 in the other tests; with 1 the popup is owned by the
    // window given, with 2 by none.
    const HWND window = popup.Create(Module(), owner->window, "題", "本文", 1, 1, 1, 2);
    EXPECT_EQ(nullptr, GetWindow(window, GW_OWNER));  // opened on the desktop, owned by nobody
    owner.reset();
    // Windows destroys owned windows along with their owner, but this popup has none, so it has to
    // find out for itself. It is given the focus and time to handle messages before the check.
    SetFocus(window);
    Pump(200);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(MessagePopupTest, TheNextPopupTakesTheSizeTheUserGave)
{
    Owner owner;
    MessagePopup popup;
    const HWND window = popup.Create(Module(), owner.window, "題", "本文", 1, 1, 1, 1);
    // SWP_NOMOVE makes the two zeros count for nothing; only the size changes. It is the outer
    // size, the same measure that GetWindowRect gives below.
    SetWindowPos(window, nullptr, 0, 0, 420, 260, SWP_NOMOVE | SWP_NOZORDER);
    // The size is asked of the class and not of a popup object, so it is shared: the second object
    // below opens at 420 by 260 without having been resized itself.
    EXPECT_EQ(420, MessagePopup::NextSize().cx);
    EXPECT_EQ(260, MessagePopup::NextSize().cy);
    MessagePopup next;
    const HWND other = next.Create(Module(), owner.window, "題", "本文", 2, 2, 2, 1);
    RECT rect = {};
    GetWindowRect(other, &rect);
    EXPECT_EQ(420, rect.right - rect.left);
    EXPECT_EQ(260, rect.bottom - rect.top);
    // Its place: centred over the owner, never past the work area.
    RECT work = {};
    // The owner spans 100 to 500 from top to bottom, so a popup 260 high centred on it would lie
    // from 170 to 430. Only the top and bottom edges are held against the work area.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_GE(rect.top, work.top);
    EXPECT_LE(rect.bottom, work.bottom);
    DestroyWindow(window);
    DestroyWindow(other);
}

// A list window with the scroll bar at its right, rows of 20 pixels below a 24-pixel header.
struct ScrolledList {
    ScrolledList() : bar(Module())
    {
        // Shown, unlike Owner, because a hidden window gathers no update region and Scroll
        // measures that region. The 40 is room for the frame; the client height read back below is
        // what the rows are counted from.
        window = CreateWindowExA(0, "STATIC", "list", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400,
                                 24 + 5 * 20 + 40, nullptr, nullptr, Module(), nullptr);
        RECT client = {};
        GetClientRect(window, &client);
        bar.Create(window, 0, client.right - 16, 24, client.right, client.bottom);
        height = client.bottom;
    }
    // The window is destroyed in the destructor's body, so it goes before the bar member does.
    ~ScrolledList() { DestroyWindow(window); }

    void SetRows(int rows)
    {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        // The range includes both ends, so 40 rows run from 0 to 39. With the page size set as
        // well, the last position is nMax - nPage + 1; for a page of 5 that is 35, which shows
        // rows 35 to 39.
        info.nMax = rows - 1;
        info.nPage = static_cast<UINT>(ScrollRules::RowsPerPage(height - 24, 20));
        bar.SetInfo(&info, TRUE);
    }

    // The update region's height after a scroll.
    int Scroll(int code, int thumb = 0)
    {
        // Clears whatever was waiting to be painted, so that the rectangle read below comes from
        // this scroll alone. If nothing was invalidated, it is empty and the result is 0.
        ValidateRect(window, nullptr);
        bar.Scroll(window, code, thumb, 24, 20);
        RECT update = {};
        GetUpdateRect(window, &update, FALSE);
        return update.bottom - update.top;
    }

    HWND window;
    MessageScrollBar bar;
    // The whole client height, header included; take off 24 for the area of the rows.
    int height;
};

TEST(MessageScrollBar, ShowsOnlyWhenThereIsSomethingToScroll)
{
    ScrolledList list;
    EXPECT_EQ(0, list.bar.IsVisible());
    // Three rows fit on one page, so a line down must neither show the bar nor move its position.
    list.SetRows(3);
    list.Scroll(ScrollRules::kLineDown);
    EXPECT_EQ(0, list.bar.IsVisible());
    EXPECT_EQ(0, list.bar.GetPos());
    list.SetRows(40);
    list.Scroll(ScrollRules::kLineDown);
    EXPECT_EQ(1, list.bar.IsVisible());
    EXPECT_EQ(1, list.bar.GetPos());
    list.Scroll(ScrollRules::kBottom);
    const int last = list.bar.GetPos();
    // The last position puts the last row at the bottom of the page and not at its top, so a
    // further line down has nowhere to go.
    EXPECT_EQ(40 - ScrollRules::RowsPerPage(list.height - 24, 20), last);
    list.Scroll(ScrollRules::kLineDown);  // at the last full page
    EXPECT_EQ(last, list.bar.GetPos());
    EXPECT_EQ(16, list.bar.GetWidth());
}

// The second scroll starts at row 1, where the first one left it, and jumps 19 rows, well beyond
// the page. The expected height leaves out the 24 pixels of the header, which must not be
// repainted.
TEST(MessageScrollBar, SmallMovesScrollThePixelsLargeOnesRepaint)
{
    ScrolledList list;
    list.SetRows(40);
    // One row: only the uncovered row is painted again.
    EXPECT_EQ(20, list.Scroll(ScrollRules::kLineDown));
    // Beyond a page and a row: the whole list area.
    EXPECT_EQ(list.height - 24, list.Scroll(ScrollRules::kThumb, 20));
}

// The thumb goes past the 65,535 rows that WM_VSCROLL's word can carry.
TEST(MessageScrollBar, TheThumbReachesRowsBeyondSixteenBits)
{
    ScrolledList list;
    list.SetRows(100000);
    // The row is passed as an int, not through a message word; cut to 16 bits, 70000 would arrive
    // as 4464.
    list.Scroll(ScrollRules::kThumb, 70000);
    EXPECT_EQ(70000, list.bar.GetPos());
    list.Scroll(ScrollRules::kBottom);
    EXPECT_LT(65535, list.bar.GetPos());
}

}  // namespace
