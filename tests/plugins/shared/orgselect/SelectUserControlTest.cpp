// The selector as a control of a dialog of the test's own (SelectUserControlTest.rc: control
// 1031 of the class that string 10 names) over the demo organisation, which a window of the
// test answers as the main window does. The last tests click with the display's pointer.
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileWin.h"
#include "plugins/shared/orgselect/OrgTreeModel.h"
#include "plugins/shared/orgselect/SelectUserControl.h"
#include "plugins/shared/orgselect/SelectorPane.h"
#include "support/DcPixels.h"
#include "support/FixtureFiles.h"
#include "support/PointerInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const int kDialog = 1;
const int kControl = 1031;
// The selector's pink as the screen gives it back, 0x00RRGGBB.
const DWORD kSelectorColour = 0xFFBFE1;

OrgData* g_org = nullptr;
SelectUserControl* g_selector = nullptr;
std::vector<LPARAM> g_picked;
int g_started = -1;

LRESULT CALLBACK OrgOwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == MainWindowMessage::UM_ORG_COMMAND) {
        return DispatchOrgCommand(*g_org, static_cast<int>(wParam),
                                  reinterpret_cast<OrgCommandBlock*>(lParam));
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Binds the selector in WM_INITDIALOG, as an edit dialog does, when the test gave one.
INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        auto* selector = reinterpret_cast<SelectUserControl*>(lParam);
        if (selector != nullptr) {
            g_started = selector->Bind(dialog, kControl);
            selector->SetAnchor(dialog);
            g_started = g_started && selector->OnCreate(GetDlgItem(dialog, kControl));
        }
        return TRUE;
    }
    if (msg == SelectorAnchorMessage::UM_SELECTION_CHANGED && wParam == 1) {
        g_picked.push_back(lParam);
        return TRUE;
    }
    return FALSE;
}

void Click(HWND button, int x = 2, int y = 2)
{
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

class SelectUserControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CopyDemoOrganisation("Data"));
        org_ = std::make_unique<OrgData>(files_);
        ASSERT_EQ(1, org_->Init("Data", 1));
        g_org = org_.get();
        g_picked.clear();
        g_started = -1;
        RegisterTestClass("ControlOrgOwner", OrgOwnerProc);
        owner_ = CreateWindowExA(0, "ControlOrgOwner", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                 nullptr, nullptr, Instance(), nullptr);
        ASSERT_NE(nullptr, owner_);
        selector_ = std::make_unique<SelectUserControl>();
        g_selector = selector_.get();
        ASSERT_EQ(1, selector_->Create(owner_, Instance()));
        dialog_ = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(kDialog), nullptr, DialogProc,
                                     reinterpret_cast<LPARAM>(selector_.get()));
        ASSERT_NE(nullptr, dialog_);
        ASSERT_EQ(1, g_started);
        control_ = GetDlgItem(dialog_, kControl);
    }

    void TearDown() override
    {
        if (dialog_ != nullptr) DestroyWindow(dialog_);
        selector_.reset();
        DestroyWindow(owner_);
        g_org = nullptr;
    }

    static HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

    static std::vector<int32_t> ShownIds(SelectorPane& pane)
    {
        std::vector<int32_t> ids;
        if (!IsWindowVisible(pane.GetHwnd())) return ids;
        for (int i = 0; i < pane.RowCount(); ++i) {
            if (IsWindowVisible(pane.RowButton(i).GetHwnd()))
                ids.push_back(pane.RowButton(i).Item().id);
        }
        return ids;
    }
    std::vector<int32_t> PathRows() { return ShownIds(*selector_->SectionPane()); }
    std::vector<int32_t> UserRows() { return ShownIds(*selector_->UserPane()); }
    int PressedRows()
    {
        int pressed = 0;
        for (SelectorPane* pane : {static_cast<SelectorPane*>(selector_->SectionPane()),
                                   static_cast<SelectorPane*>(selector_->UserPane())}) {
            for (int i = 0; i < pane->RowCount(); ++i) pressed += pane->RowButton(i).Item().pressed;
        }
        return pressed;
    }
    int UserRowOf(int32_t id)
    {
        SelectorUserWnd& pane = *selector_->UserPane();
        for (int i = 0; i < pane.RowCount(); ++i) {
            if (IsWindowVisible(pane.RowButton(i).GetHwnd()) && pane.RowButton(i).Item().id == id)
                return i;
        }
        return -1;
    }
    void SwitchOn(int on)
    {
        EXPECT_EQ(0, SendMessageA(control_, SelectorControlMessage::UM_SELECTOR_ENABLE, 0, on));
    }
    // The dialog in the display's top right corner, away from where other tests open their
    // windows.
    void ToTheTopRightCorner()
    {
        RECT own = {};
        GetWindowRect(dialog_, &own);
        SetWindowPos(dialog_, HWND_TOPMOST, GetSystemMetrics(SM_CXSCREEN) - (own.right - own.left),
                     0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    // A click of the display's pointer on the button until its change came, at most three
    // times: a window of another test coming up over the dialog meanwhile takes the click.
    bool ClickUntil(HWND button, const std::function<bool()>& changed)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            RECT rect;
            GetWindowRect(button, &rect);
            const POINT middle = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
            if (!BringUnderPointer(dialog_, middle, button)) return false;
            SetCursorPos(middle.x, middle.y);
            Pump(100);
            Mouse(MOUSEEVENTF_LEFTDOWN);
            Pump(100);
            Mouse(MOUSEEVENTF_LEFTUP);
            if (PumpUntil(changed, 2000)) return true;
        }
        return false;
    }

    OrgFileWin files_;
    std::unique_ptr<OrgData> org_;
    HWND owner_ = nullptr;
    HWND dialog_ = nullptr;
    HWND control_ = nullptr;
    std::unique_ptr<SelectUserControl> selector_;
};

TEST_F(SelectUserControlTest, TheModuleRegistersTheClassAndTheDialogMakesTheControl)
{
    WNDCLASSA cls = {};
    ASSERT_TRUE(GetClassInfoA(Instance(), "Vantor_SelectUser", &cls));
    EXPECT_EQ(0u, cls.style & CS_GLOBALCLASS);
    EXPECT_EQ(nullptr, cls.hIcon);
    LOGBRUSH brush = {};
    ASSERT_NE(0, GetObjectA(cls.hbrBackground, sizeof brush, &brush));
    EXPECT_EQ(0xE1BFFFu, brush.lbColor);
    char name[64] = {};
    GetClassNameA(control_, name, sizeof name);
    EXPECT_STREQ("Vantor_SelectUser", name);
    EXPECT_EQ(selector_.get(), Vantor_SelectUser::Current());
    EXPECT_EQ(control_, selector_->GetHwnd());

    // The root: one path row, its three sections below.
    EXPECT_EQ(std::vector<int32_t>({10}), PathRows());
    EXPECT_STREQ("フェロウィン商事", selector_->SectionPane()->RowButton(0).Item().name);
    EXPECT_EQ(std::vector<int32_t>({100, 200, 300}), UserRows());

    // A control that no object was bound to answers everything with DefWindowProc.
    const HWND unbound =
        CreateDialogParamA(Instance(), MAKEINTRESOURCEA(kDialog), nullptr, DialogProc, 0);
    ASSERT_NE(nullptr, unbound);
    const HWND bare = GetDlgItem(unbound, kControl);
    EXPECT_EQ(0, SendMessageA(bare, SelectorControlMessage::UM_SELECTOR_ENABLE, 0, 0));
    EXPECT_TRUE(IsWindowEnabled(bare));
    EXPECT_EQ(nullptr, GetWindow(bare, GW_CHILD));
    DestroyWindow(unbound);

    // Closing the control only hides it; the class goes with the object.
    SendMessageA(control_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(control_));
    DestroyWindow(dialog_);
    dialog_ = nullptr;
    selector_.reset();
    EXPECT_FALSE(GetClassInfoA(Instance(), "Vantor_SelectUser", &cls));
    EXPECT_EQ(nullptr, Vantor_SelectUser::Current());
}

// Off, a pick is dropped; on, it is reported once and no row stays pressed; a press released
// outside the row picks nothing.
TEST_F(SelectUserControlTest, PicksReachTheDialogOnlyWhileSwitchedOn)
{
    Click(selector_->UserPane()->RowArrow(UserRowOf(200)).GetHwnd());
    EXPECT_EQ(std::vector<int32_t>({10, 200}), PathRows());
    EXPECT_EQ(std::vector<int32_t>({10003, 210, 220}), UserRows());
    const HWND user = selector_->UserPane()->RowButton(UserRowOf(10003)).GetHwnd();
    Click(user);
    EXPECT_TRUE(g_picked.empty());

    SwitchOn(1);
    EXPECT_TRUE(IsWindowEnabled(control_));
    Click(user);
    EXPECT_EQ(std::vector<LPARAM>({10003}), g_picked);
    EXPECT_EQ(0, PressedRows());
    EXPECT_TRUE(selector_->Model()->Selection().empty());

    SendMessageA(user, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(user, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, 500));
    EXPECT_EQ(0, PressedRows());
    SendMessageA(user, WM_LBUTTONUP, 0, MAKELPARAM(2, 500));
    EXPECT_EQ(1u, g_picked.size());

    SwitchOn(0);
    EXPECT_FALSE(IsWindowEnabled(control_));
    Click(user);
    EXPECT_EQ(1u, g_picked.size());
    // Back up to the root through the path's arrow.
    Click(selector_->SectionPane()->RowArrow(0).GetHwnd());
    EXPECT_EQ(std::vector<int32_t>({10}), PathRows());
}

// The display's pointer opens a section by its arrow and picks a user there.
TEST_F(SelectUserControlTest, ThePointerOpensASectionAndPicksAUser)
{
    SwitchOn(1);
    ToTheTopRightCorner();
    ASSERT_TRUE(ClickUntil(selector_->UserPane()->RowArrow(UserRowOf(200)).GetHwnd(), [this] {
        return PathRows() == std::vector<int32_t>({10, 200});
    })) << ::testing::PrintToString(PathRows());
    EXPECT_TRUE(ClickUntil(selector_->UserPane()->RowButton(UserRowOf(10003)).GetHwnd(),
                           [] { return !g_picked.empty(); }));
    EXPECT_EQ(std::vector<LPARAM>({10003}), g_picked);
    EXPECT_EQ(0, PressedRows());
}

// A list that comes out higher or shorter leaves the selector's own colour where its rows
// were: down to 第一グループ (four path rows, two users below them), then back up to the
// root (one path row, three sections).
TEST_F(SelectUserControlTest, RowsOfTheSectionLeftAreNotLeftOnTheScreen)
{
    SwitchOn(1);
    ToTheTopRightCorner();
    const struct {
        int32_t section;
        std::vector<int32_t> path;
    } steps[] = {{300, {10, 300}}, {310, {10, 300, 310}}, {311, {10, 300, 310, 311}}};
    for (const auto& step : steps) {
        ASSERT_TRUE(ClickUntil(selector_->UserPane()->RowArrow(UserRowOf(step.section)).GetHwnd(),
                               [&] { return PathRows() == step.path; }))
            << step.section << ": " << ::testing::PrintToString(PathRows());
    }
    RECT before = {};
    GetWindowRect(selector_->UserPane()->GetHwnd(), &before);
    ASSERT_TRUE(ClickUntil(selector_->SectionPane()->RowArrow(0).GetHwnd(), [this] {
        return PathRows() == std::vector<int32_t>({10});
    })) << ::testing::PrintToString(PathRows());
    RECT after = {};
    GetWindowRect(selector_->UserPane()->GetHwnd(), &after);
    ASSERT_LT(after.bottom, before.bottom);
    Pump(300);
    // Where the old list ended and the new one does not reach, left of the scroll bar's place.
    const RECT uncovered = {before.left, after.bottom, before.right - 16, before.bottom};
    const std::vector<DWORD> pixels = ScreenPixels(uncovered);
    ASSERT_FALSE(pixels.empty());
    size_t other = 0;
    for (DWORD pixel : pixels) other += pixel != kSelectorColour ? 1 : 0;
    EXPECT_EQ(0u, other) << "of " << pixels.size() << " pixels";
}

}  // namespace
