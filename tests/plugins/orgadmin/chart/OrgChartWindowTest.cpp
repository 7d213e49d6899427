// The organisation chart's window in a host window of the test's own, over an organisation in
// memory answered by the host's real dispatcher and the host's real data service on a folder:
// its making in the host's pane, its system menu, the selection the host hands it and what its
// clicks tell the host, and the edit commands with their guards, dialogs, notices and saves.
#include "plugins/orgadmin/model/ChartOrganisation.h"

#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "plugins/orgadmin/chart/ChartResources.h"
#include "plugins/orgadmin/chart/OrgChartWindow.h"
#include "plugins/orgadmin/model/ChartItem.h"
#include "plugins/orgadmin/model/ChartRowMenu.h"
#include "plugins/orgadmin/model/OrgLink.h"
#include "plugins/orgadmin/window/SectionPickerWnd.h"
#include "plugins/orgadmin/window/StackedPanes.h"
#include "support/BoxRecorder.h"
#include "support/PointerInput.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Ids = std::vector<int32_t>;
namespace Msg = MainWindowMessage;

const int32_t kViewer = 10003;  // level 1: sees everyone
// SetUp empties this folder before the host is made. Two hosts living at once share it, which is
// how one PC's saves reach the other in the last test.
const char kFolder[] = "chart_window_data";

// The chart organisation with a branch down to 111 at depth 8.
const std::string kDeepSections = kChartSections +
                                  "105,一階,20\r\n106,二階,10\r\n107,三階,10\r\n108,四階,10\r\n"
                                  "109,五階,10\r\n110,六階,10\r\n111,七階,10\r\n";
// Each line starts with the parent and then the child. 10 is depth 1, 105 depth 2, 106 depth 3 and
// so on down to 111 at depth 8, so anything put below 111 would be at depth 9.
const std::string kDeepRelations = kChartRelations +
                                   "10,105,0\r\n105,106,0\r\n106,107,0\r\n107,108,0\r\n"
                                   "108,109,0\r\n109,110,0\r\n110,111,0\r\n";

HINSTANCE Module()
{
    return GetModuleHandleA(nullptr);
}

// The host's main window as the chart sees it: organisation commands and data messages
// answered, the chart's notices recorded.
struct TestHost {
    // Declared before data, which is constructed on a reference to it and so has to be destroyed
    // first.
    OrgMemoryFiles files;
    OrgData data{files};
    // The wParam and lParam of each selection notice in order of arrival: 1 for a pick or 0 for a
    // drop, then the id.
    std::vector<std::pair<WPARAM, LPARAM>> told;
    int closed = 0;
    HWND window = nullptr;
    ServiceDataSender service;

    // from: the organisation files of a PC that saved them before, read by this one at its start.
    explicit TestHost(int32_t slot = 1, const OrgMemoryFiles* from = nullptr)
        : service(kViewer, slot, kFolder)
    {
        // The map is copied, not shared: organisation files written by either host afterwards stay
        // unseen by the other.
        if (from != nullptr) {
            files.files = from->files;
        } else {
            PutOrganisation(files, kDeepSections.c_str(), kChartUsers.c_str(),
                            kDeepRelations.c_str());
            files.Put(OrgPath("AUTHOR10"), kHostMatrix);
        }
        // The files have to be in place by now, since they are read at the start.
        data.Init("data", 1);
        WNDCLASSA cls = {};
        cls.lpfnWndProc = Proc;
        cls.hInstance = Module();
        cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
        cls.lpszClassName = "ChartTestHost";
        // The result is not looked at because a second host in the same process finds the class
        // already registered. CreateWindowExA then uses the earlier registration, whose Proc is
        // the same.
        RegisterClassA(&cls);
        // Visible from the start, since a child counts as visible only while its parents are. The
        // last argument hands this object to Proc.
        window = CreateWindowExA(0, "ChartTestHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 260, 520, nullptr, nullptr, Module(), this);
    }
    // The window goes in the destructor's body, while data and service still exist to answer
    // messages sent during its destruction.
    ~TestHost() { DestroyWindow(window); }

    // Returns a copy, so a text taken before a command can be compared with the file after it.
    std::string File(const char* name) { return files.files[OrgPath(name)]; }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_NCCREATE) {
            // WM_NCCREATE carries the pointer given to CreateWindowExA. Storing it here lets later
            // messages find their own host, which matters when two hosts are open.
            SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(
                                  reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        }
        TestHost* self = reinterpret_cast<TestHost*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE; there is no
        // object to answer them yet.
        if (self == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
        if (msg == Msg::UM_ORG_COMMAND) {
            return DispatchOrgCommand(self->data, static_cast<int>(wParam),
                                      reinterpret_cast<OrgCommandBlock*>(lParam));
        }
        if (msg >= Msg::UM_DATA_QUERY && msg <= Msg::UM_DATA_RELEASE_ALL) {
            return self->service.Send(msg, reinterpret_cast<DataRequest*>(wParam), lParam);
        }
        if (msg == Msg::UM_SELECTION_CHANGED) {
            self->told.emplace_back(wParam, lParam);
            return 1;
        }
        if (msg == Msg::UM_PANE_CLOSED) {
            // Only counted: the host destroys nothing, so a test can check that the chart's window
            // outlives its close command.
            ++self->closed;
            return 1;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
};

// Answers the dialogs the chart opens, one step each time a dialog's loop goes idle: a step
// reads and fills the dialog and answers the button it presses (0: none).
class DialogScript {
public:
    using Step = std::function<int(HWND dialog)>;

    // One script at a time: the hook procedure has no argument for an object, so it finds the
    // script through the single pointer in Current(). The hook covers this thread alone, and every
    // modal dialog opened while the script lives is answered by it.
    explicit DialogScript(std::vector<Step> steps) : steps_(std::move(steps))
    {
        Current() = this;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROC, Proc, nullptr, GetCurrentThreadId());
    }
    ~DialogScript()
    {
        // Unhooked before the pointer is cleared, and both before the steps go, so no late message
        // runs a step of a dead script.
        UnhookWindowsHookEx(hook_);
        Current() = nullptr;
    }
    // Counts the steps begun. A dialog cancelled past the script adds to titles but not to this
    // number.
    size_t Done() const { return next_; }
    std::vector<std::string> titles;

private:
    static DialogScript*& Current()
    {
        static DialogScript* current = nullptr;
        return current;
    }
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        DialogScript* self = Current();
        // A modal dialog's loop sends WM_ENTERIDLE to the dialog's owner when its queue runs
        // empty, with the dialog's handle in lParam. By then the dialog is built and shown, so a
        // step can read and fill its controls.
        if (code == HC_ACTION && self != nullptr && call->message == WM_ENTERIDLE &&
            call->wParam == MSGF_DIALOGBOX) {
            self->OnIdle(reinterpret_cast<HWND>(call->lParam));
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    void OnIdle(HWND dialog)
    {
        char title[64] = "";
        GetWindowTextA(dialog, title, sizeof title);
        titles.push_back(title);
        // Past the script every dialog is cancelled.
        const int button = next_ < steps_.size() ? steps_[next_++](dialog) : IDCANCEL;
        // Posted rather than sent, so the button is handled by the dialog's own loop after the
        // step and the hook have returned. If the dialog refuses the input and stays open, its
        // next idle runs the next step on the same dialog; 0 leaves it open in the same way.
        if (button != 0) PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    HHOOK hook_ = nullptr;
};

std::string Text(HWND dialog, int control)
{
    char text[512] = "";
    GetDlgItemTextA(dialog, control, text, sizeof text);
    return text;
}

// In screen coordinates, as the clicks and the comparisons of dialog positions need.
RECT Place(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

class OrgChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptied first, as the host's service works on this folder and would otherwise meet the
        // data of the test before.
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directory(kFolder);
        host_ = std::make_unique<TestHost>();
        RecordedBoxes().clear();
        // In place before the chart exists, so that its message boxes are recorded and do not stop
        // the test waiting for a person.
        previous_ = SetMessageBoxHandler(RecordBox);
        chart_ = std::make_unique<Lunnet::OrgChartWindow>(Module());
        window_ = chart_->Create(host_->window, kViewer, 102);
        Pump();
    }
    void TearDown() override
    {
        // The chart goes first: its window is a child of the host's window and its requests are
        // answered there.
        chart_.reset();
        host_.reset();
        SetMessageBoxHandler(previous_);
    }

    LRESULT Select(int mode, const Ids& ids)
    {
        // The block is the mode, the count and then the ids: {2, 2, 10004, 103} for two ids in
        // mode 2. It is sent, not posted, so the local vector lives until the chart has read it.
        std::vector<int32_t> block = {mode, static_cast<int32_t>(ids.size())};
        block.insert(block.end(), ids.begin(), ids.end());
        return SendMessageA(window_, OrgLibraryMessage::UM_SELECT_ENTRIES, 0,
                            reinterpret_cast<LPARAM>(block.data()));
    }
    Ids Copied()
    {
        // Two messages: the count gives the size of the buffer that the second one fills. Nothing
        // may change the selection in between, or the buffer would no longer fit.
        const LRESULT count =
            SendMessageA(window_, OrgLibraryMessage::UM_GET_SELECTION_COUNT, 0, 0);
        Ids ids(static_cast<size_t>(count), 0);
        if (count > 0) {
            SendMessageA(window_, OrgLibraryMessage::UM_COPY_SELECTION, 0,
                         reinterpret_cast<LPARAM>(ids.data()));
        }
        return ids;
    }
    // Acts as a row or its menu would: command 0 is a plain click and kind says what was clicked,
    // while pressed is the button's state. A dialog the command opens runs inside SendMessageA, so
    // a DialogScript has to be alive before this call and has done its work when it returns. The
    // local item is valid for that whole time.
    void Command(int command, int32_t id, int kind = 1, int pressed = 0)
    {
        ChartItem item;
        item.id = id;
        item.command = kind;
        item.pressed = pressed;
        item.name = chart_->Link()->GetName(id);
        SendMessageA(window_, WM_COMMAND, static_cast<WPARAM>(command),
                     reinterpret_cast<LPARAM>(&item));
        // Handles what the command posted, so the checks after it see the finished state.
        Pump();
    }
    // Takes the edit flag from 1 to 2; before that, an edit command such as the deletion of a user
    // does nothing.
    void EditMode() { SendMessageA(window_, OrgLibraryMessage::UM_ADMIN_MODE, 0, 0); }
    std::vector<std::string> Captions()
    {
        std::vector<std::string> captions;
        for (const RecordedBox& box : RecordedBoxes()) captions.push_back(box.caption);
        return captions;
    }

    std::unique_ptr<TestHost> host_;
    std::unique_ptr<Lunnet::OrgChartWindow> chart_;
    HWND window_ = nullptr;
    MessageBoxHandler previous_ = nullptr;
};

TEST_F(OrgChartWindowTest, MadeInTheHostsPaneWithOneCloseItem)
{
    ASSERT_NE(nullptr, window_);
    char name[32] = "";
    GetClassNameA(window_, name, sizeof name);
    EXPECT_EQ(std::string("組織図"), name);
    EXPECT_EQ(host_->window, GetParent(window_));
    EXPECT_EQ(1, chart_->EditFlag());
    EXPECT_EQ(Ids({10}), chart_->Link()->Path());
    EXPECT_EQ(20, chart_->Mode());

    // FALSE gives the window's own menu as it stands; TRUE would reset it to the default and lose
    // what is checked here.
    HMENU menu = GetSystemMenu(window_, FALSE);
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(1, GetMenuItemCount(menu));
    char item[32] = "";
    GetMenuStringA(menu, 0, item, sizeof item, MF_BYPOSITION);
    EXPECT_EQ(std::string("閉じる(&C)"), item);
    EXPECT_EQ(static_cast<UINT>(SC_CLOSE), GetMenuItemID(menu, 0));

    SendMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(1, host_->closed);
    EXPECT_TRUE(IsWindow(window_));

    // Shown again, the chart starts at the root and keeps the strip's mode.
    Command(0, 20);
    // The arrow opens 101, giving a path that differs from the root's. Without it the check after
    // hiding and showing would hold even if nothing were reset.
    Command(0, 101, kSectionArrowCommand);
    EXPECT_EQ(Ids({10, 101}), chart_->Link()->Path());
    ShowWindow(window_, SW_HIDE);
    ShowWindow(window_, SW_SHOW);
    EXPECT_EQ(Ids({10}), chart_->Link()->Path());
    // The mode was 20 when the window was made, so 30 shows that hiding and showing did not set it
    // back.
    EXPECT_EQ(30, chart_->Mode());
}

TEST_F(OrgChartWindowTest, TheHostsSelectionIsKeptAndCounted)
{
    // null sends no block at all. Otherwise count goes into the block as it stands, whatever the
    // length of ids.
    const struct {
        const char* what;
        bool null;
        int mode;
        int count;
        Ids ids;
        Ids selected;
        int selectionMode;
    } cases[] = {
        {"a selection", false, 2, 4, {100, 10005, 31, 123456}, {100, 31}, 2},
        {"count 0", false, 1, 0, {10001}, {}, 1},
        {"count -1", false, 2, -1, {10001}, {}, 2},
        {"a section over its user", false, 2, 2, {10004, 103}, {103}, 2},
        {"null", true, 0, 0, {}, {}, -1},
    };
    for (const auto& c : cases) {
        // With count 0 or -1 the id 10001 still follows in memory, so an empty result proves that
        // the chart goes by the count. In the case of a section over its user, 10004 belongs to
        // 103 and is left out because 103 covers it.
        std::vector<int32_t> block = {c.mode, c.count};
        block.insert(block.end(), c.ids.begin(), c.ids.end());
        EXPECT_EQ(1, SendMessageA(window_, OrgLibraryMessage::UM_SELECT_ENTRIES, 0,
                                  c.null ? 0 : reinterpret_cast<LPARAM>(block.data())))
            << c.what;
        EXPECT_EQ(c.selected, Copied()) << c.what;
        EXPECT_EQ(c.selectionMode, chart_->SelectionMode()) << c.what;
    }
    // Without a buffer to fill, the copy request answers 0.
    EXPECT_EQ(0, SendMessageA(window_, OrgLibraryMessage::UM_COPY_SELECTION, 0, 0));

    // Hidden, a later selection changes the mode alone.
    Select(2, {10001});
    // From here the next Select finds the chart hidden: 10002 is not taken over and 10001 stays,
    // while the mode still goes from 2 to 1.
    ShowWindow(window_, SW_HIDE);
    Select(1, {10002});
    EXPECT_EQ(Ids({10001}), Copied());
    EXPECT_EQ(1, chart_->SelectionMode());
}

TEST_F(OrgChartWindowTest, ClicksPickAndTellTheHost)
{
    // Mode 2 lets picks add up. The selection starts empty, so the result comes from the clicks
    // below alone.
    Select(2, {});
    Command(0, 100);
    // pressed is 1, so this click drops 10001. Section 100 was picked whole and cannot stay so: at
    // the end users 10000 and 10002 stand in the selection and 100 does not.
    Command(0, 10001, kUserRowCommand, 1);
    Command(0, 102);
    Command(0, 102, kSectionRowCommand, 1);
    EXPECT_EQ(Ids({10000, 10002}), Copied());
    // The host hears of the entry clicked, not of the users a section breaks up into: dropping
    // 10001 is told as {0, 10001}, with no notice for 100 or the users left.
    const std::vector<std::pair<WPARAM, LPARAM>> told = {{1, 100}, {0, 10001}, {1, 102}, {0, 102}};
    EXPECT_EQ(told, host_->told);

    // The deselection item of a section's menu drops it as a click on it would.
    Command(0, 10, kSectionRowCommand);
    Command(ChartCommand::kDeselect, 10, kSectionRowCommand);
    EXPECT_TRUE(Copied().empty());

    // In mode 1 a pick replaces the one before. The host is told of 10004 alone and gets no {0,
    // 101} for the section that gave way.
    Select(1, {});
    host_->told.clear();
    Command(0, 101);
    Command(0, 10004, kUserRowCommand);
    EXPECT_EQ(Ids({10004}), Copied());
    const std::vector<std::pair<WPARAM, LPARAM>> single = {{1, 101}, {1, 10004}};
    EXPECT_EQ(single, host_->told);
}

TEST_F(OrgChartWindowTest, EditCommandsGuardBeforeAnyDialog)
{
    // With no steps, a dialog that opened would be cancelled, so the test cannot hang in a modal
    // loop.
    DialogScript script({});
    // Not in normal mode.
    Command(ChartCommand::kDeleteUser, 10004);
    EXPECT_TRUE(RecordedBoxes().empty());
    EditMode();
    EXPECT_EQ(2, chart_->EditFlag());

    // The boxes are checked by position, so the order of these commands is the order of the texts
    // below. 111 is at depth 8 and a section under it would be at 9; 101 still has 102 below it.
    Command(ChartCommand::kAddSection, 111);
    Command(ChartCommand::kDeleteSection, 101);
    Command(ChartCommand::kDeleteSection, 10);
    Command(ChartCommand::kDeleteUser, kViewer);
    Command(ChartCommand::kChangeUser, 4242);
    Command(ChartCommand::kAddUser, 10005);
    // No item comes with this command. It has to pass without a box, which is why seven commands
    // leave six boxes.
    SendMessageA(window_, WM_COMMAND, ChartCommand::kAddSection, 0);
    EXPECT_EQ(0u, script.Done());
    ASSERT_EQ(6u, RecordedBoxes().size());
    EXPECT_EQ("階層が深すぎるため部門を作成できません。", RecordedBoxes()[0].text);
    EXPECT_EQ("FERROWYN 通知", RecordedBoxes()[0].caption);
    EXPECT_EQ("下に部門またはユーザーが存在します。\n削除できません。", RecordedBoxes()[1].text);
    EXPECT_EQ("FERROWYN 削除できません", RecordedBoxes()[2].caption);
    EXPECT_EQ("自分自身は削除できません。", RecordedBoxes()[3].text);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONWARNING), RecordedBoxes()[3].flags & MB_ICONMASK);
    // An entry the host does not know.
    EXPECT_EQ("FERROWYN 通知", RecordedBoxes()[4].caption);
    EXPECT_EQ("FERROWYN 通知", RecordedBoxes()[5].caption);
}

TEST_F(OrgChartWindowTest, SectionsAreAddedAgainWhereLeftChangedAndDeleted)
{
    EditMode();
    RECT second = {};
    RECT third = {};
    {
        DialogScript script({
            [](HWND dialog) {
                SetDlgItemTextA(dialog, IDC_LUNNET_SECTION_NAME, "新課");
                // Moves the dialog to a place of its own, so that finding the next one at 40, 50
                // can only come from the chart remembering it.
                SetWindowPos(dialog, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
                // Stores this section and brings the dialog up again, which the second step then
                // answers.
                return IDC_LUNNET_ADD_MORE;
            },
            [&](HWND dialog) {
                second = Place(dialog);
                // 21 bytes: cut to 20.
                SetDlgItemTextA(dialog, IDC_LUNNET_SECTION_NAME, "abcdefghijklmnopqrstu");
                return IDOK;
            },
        });
        Command(ChartCommand::kAddSection, 104);
        EXPECT_EQ(2u, script.Done());
    }
    EXPECT_EQ(40, second.left);
    EXPECT_EQ(50, second.top);
    EXPECT_NE(std::string::npos, host_->File("SECTION10").find("新課"));
    // The commas on both sides make this an exact match of the field: of the 21 letters typed, a
    // to t are stored and u is gone.
    EXPECT_NE(std::string::npos, host_->File("SECTION10").find(",abcdefghijklmnopqrst,"));
    EXPECT_EQ(Ids({10, 104}), chart_->Link()->Path());
    // UserList() holds the sections below the end of the path as well as the users. Its two
    // entries here are the two sections just added to 104.
    EXPECT_EQ(2u, chart_->Link()->UserList().size());
    {
        DialogScript script({[&](HWND dialog) {
            third = Place(dialog);
            return IDCANCEL;
        }});
        Command(ChartCommand::kAddSection, 104);
    }
    // The place is kept only while adding goes on; a new command opens its dialog elsewhere.
    EXPECT_FALSE(third.left == 40 && third.top == 50);

    // The chooser's picks: too deep for 104 below 111 (depth 8), taken under 102.
    int32_t tooDeep = -1;
    // -1 stands for no answer, to be told apart from the 0 of a refused pick and the 1 of a taken
    // one.
    int32_t taken = -1;
    std::string parent;
    {
        DialogScript script({[&](HWND dialog) {
            // Does what the chooser does on a click: wParam points to the answer and lParam is the
            // id picked. 104 below 111 would be at depth 9 and is refused, but the dialog stays
            // open; below 102, at depth 3, it comes to depth 4 and is taken.
            SendMessageA(dialog, ChooserTargetMessage::UM_SELECTION_CHANGED,
                         reinterpret_cast<WPARAM>(&tooDeep), 111);
            SendMessageA(dialog, ChooserTargetMessage::UM_SELECTION_CHANGED,
                         reinterpret_cast<WPARAM>(&taken), 102);
            parent = Text(dialog, IDC_LUNNET_PARENT);
            return IDOK;
        }});
        Command(ChartCommand::kChangeSection, 104);
    }
    EXPECT_EQ(0, tooDeep);
    EXPECT_EQ(1, taken);
    EXPECT_EQ("第一課", parent);
    // The single box is from the refused pick; the one taken afterwards and the save add none.
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("階層が深すぎるため部門を移動できません。", RecordedBoxes()[0].text);
    EXPECT_NE(std::string::npos, host_->File("RELATION10").find("102,104,"));
    EXPECT_EQ(Ids({10, 101, 102, 104}), chart_->Link()->Path());

    // A parent the host refuses (the section's own child) is said, and the chart shows what
    // the host holds.
    RecordedBoxes().clear();
    {
        DialogScript script({[&](HWND dialog) {
            SendMessageA(dialog, ChooserTargetMessage::UM_SELECTION_CHANGED,
                         reinterpret_cast<WPARAM>(&taken), 102);
            return IDOK;
        }});
        Command(ChartCommand::kChangeSection, 101);
    }
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("FERROWYN 通知", RecordedBoxes()[0].caption);
    EXPECT_NE(std::string::npos, host_->File("RELATION10").find("10,101,"));
    EXPECT_EQ(Ids({10, 101}), chart_->Link()->Path());

    // Deleting asks first, then deletes and saves.
    Command(0, 104, kSectionArrowCommand);
    // Cleared so that the box counted below can only be the question about the deletion.
    RecordedBoxes().clear();
    const std::string before = host_->File("RELATION10");
    // The id was given out when the section was added, so it is read from the list, and before the
    // deletion shortens that list.
    const int32_t added = chart_->Link()->UserList()[0];
    Command(ChartCommand::kDeleteSection, added);
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("部門削除", RecordedBoxes()[0].caption);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the quoted name.
    EXPECT_EQ(0u, RecordedBoxes()[0].text.rfind("「", 0));
    EXPECT_NE(before, host_->File("RELATION10"));
    EXPECT_EQ(1u, chart_->Link()->UserList().size());
}

// What a person sees of a window of the test's thread, looked at from a thread of its own while
// the test's thread runs a dialog: each wait is bounded.
struct Seen {
    std::vector<RECT> rows;    // the visible row buttons, top first
    std::vector<RECT> arrows;  // the visible arrows, top first
};

// EnumChildWindows goes through children of children too, so rows nested in panes are found.
// Returning TRUE keeps it going; hidden windows are passed over because a person would not see
// them.
BOOL CALLBACK SeeChild(HWND window, LPARAM lParam)
{
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (!IsWindowVisible(window)) return TRUE;
    Seen* seen = reinterpret_cast<Seen*>(lParam);
    if (std::string(name) == "WndButton") seen->rows.push_back(Place(window));
    if (std::string(name) == "ArrowButton") seen->arrows.push_back(Place(window));
    return TRUE;
}

Seen See(HWND window)
{
    Seen seen;
    EnumChildWindows(window, SeeChild, reinterpret_cast<LPARAM>(&seen));
    for (std::vector<RECT>* places : {&seen.rows, &seen.arrows}) {
        // Windows are listed in stacking order, not by position, so they are sorted before a test
        // takes a row by its index.
        std::sort(places->begin(), places->end(),
                  [](const RECT& a, const RECT& b) { return a.top < b.top; });
    }
    return seen;
}

POINT Middle(const RECT& place)
{
    return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

struct ThreadWindow {
    DWORD thread;
    const char* className;
    HWND found;
};

BOOL CALLBACK FindThreadWindow(HWND window, LPARAM lParam)
{
    ThreadWindow* look = reinterpret_cast<ThreadWindow*>(lParam);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) != look->className || !IsWindowVisible(window)) return TRUE;
    look->found = window;
    // FALSE ends the enumeration at the first match; found stays null if no window fits.
    return FALSE;
}

// A visible top-level window of the class on the thread, waited for up to 10 s, and put in
// front of the other tests' windows.
HWND WaitForWindow(DWORD thread, const char* className)
{
    ThreadWindow look = {thread, className, nullptr};
    // The window belongs to another thread and may not exist yet, so it is looked for again every
    // 50 ms. Null comes back when the time is up.
    for (int i = 0; i < 200 && !look.found; ++i) {
        EnumThreadWindows(thread, FindThreadWindow, reinterpret_cast<LPARAM>(&look));
        if (!look.found) Sleep(50);
    }
    if (look.found) {
        // SWP_NOACTIVATE leaves focus and activation alone; only the stacking changes, so that a
        // real click lands on this window and not on one covering it.
        SetWindowPos(look.found, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    }
    return look.found;
}

// The window's rows after a click, once they differ from before (up to 5 s).
Seen SeeChanged(HWND window, const Seen& before)
{
    // Rows count as changed when their number or the top of one differs. An empty Seen as before
    // therefore waits for the first rows to appear. When the time runs out the rows come back as
    // they are and the caller's count shows the failure.
    Seen now = See(window);
    for (int i = 0; i < 100 && now.rows.size() == before.rows.size() &&
                    std::equal(now.rows.begin(), now.rows.end(), before.rows.begin(),
                               [](const RECT&a, const RECT&b) { return a.top == b.top; });
         ++i) {
        Sleep(50);
        now = See(window);
    }
    // The first difference may be seen halfway through the rebuilding, so the rows are read once
    // more after a pause.
    Sleep(200);
    return See(window);
}

bool WaitShown(HWND window, bool shown)
{
    for (int i = 0; i < 100 && (IsWindowVisible(window) != FALSE) != shown; ++i) Sleep(50);
    return (IsWindowVisible(window) != FALSE) == shown;
}

TEST_F(OrgChartWindowTest, TheChooserTakesThePointer)
{
    EditMode();
    // The clicks below are real pointer input, which goes to whatever is on top at that point of
    // the screen.
    ASSERT_TRUE(TakeForeground(host_->window));
    const DWORD thread = GetCurrentThreadId();
    // What the person saw: the root's rows, the rows below 開発部, the parent after the pick,
    // and the chooser after each pick and when shown again.
    size_t rootRows = 0;
    size_t openedRows = 0;
    size_t againRows = 0;
    std::string parent;
    bool hiddenAfterTaken = false;
    bool shownAfterRefused = false;
    // Command below stays in the dialog's modal loop, so the clicks have to come from a second
    // thread. That thread only fills the locals above; they are checked after join, when nothing
    // writes to them any more.
    std::thread person([&] {
        // #32770 is the class Windows gives its dialogs.
        const HWND dialog = WaitForWindow(thread, "#32770");
        if (!dialog) return;
        const POINT chooserButton = Middle(Place(GetDlgItem(dialog, IDC_LUNNET_CHOOSER)));
        ClickAt(chooserButton);
        const HWND chooser = WaitForWindow(thread, "LUNNET2_WINDOWforLUNNET");
        Seen seen = chooser ? SeeChanged(chooser, Seen()) : Seen();
        rootRows = seen.rows.size();
        // The root's sections 営業部, 開発部, 空課, 一階: 開発部's arrow opens it, and a click on
        // its 第一課 is taken.
        if (rootRows == 5 && seen.arrows.size() == 2) {
            // Only 開発部 and 一階 have arrows here, and 開発部 is the upper one, so index 0 opens it.
            ClickAt(Middle(seen.arrows[0]));
            seen = SeeChanged(chooser, seen);
            openedRows = seen.rows.size();
            if (openedRows == 4) {
                ClickAt(Middle(seen.rows[2]));
                // The chooser hides once the pick is taken, so the parent's name is read only
                // after that.
                hiddenAfterTaken = WaitShown(chooser, false);
                parent = Text(dialog, IDC_LUNNET_PARENT);
            }
            // Shown again it starts at the root; 一階 is opened by its arrows down to 六階,
            // whose 七階 lies too deep for 空課 and is refused.
            ClickAt(chooserButton);
            WaitShown(chooser, true);
            // The empty Seen makes this wait for any rows at all, not for a difference from the
            // list seen before hiding.
            seen = SeeChanged(chooser, Seen());
            againRows = seen.rows.size();
            // Six arrows lead down, from 105 一階 to 110 六階. The last arrow is each time that of the
            // section just uncovered, and after the sixth the bottom row is 111 七階.
            for (int level = 0; level < 6 && !seen.arrows.empty(); ++level) {
                ClickAt(Middle(seen.arrows.back()));
                seen = SeeChanged(chooser, seen);
            }
            ClickAt(Middle(seen.rows.back()));
            // The chooser is already visible, so WaitShown would answer at once. The pause gives a
            // pick wrongly taken the time to hide it.
            Sleep(500);
            shownAfterRefused = WaitShown(chooser, true);
        }
        // Outside the condition, so the dialog is closed and Command returns even when the rows
        // were not as expected.
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    Command(ChartCommand::kChangeSection, 104);
    person.join();

    EXPECT_EQ(5u, rootRows);
    EXPECT_EQ(4u, openedRows);
    EXPECT_TRUE(hiddenAfterTaken);
    EXPECT_EQ("第一課", parent);
    EXPECT_EQ(5u, againRows);
    EXPECT_TRUE(shownAfterRefused);
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("階層が深すぎるため部門を移動できません。", RecordedBoxes()[0].text);
    EXPECT_NE(std::string::npos, host_->File("RELATION10").find("102,104,"));
}

// Typed for real, a name stops at the 20 bytes stored: after one single-byte character nine
// double-byte ones, the tenth refused whole; in the section's and the user's dialog alike.
TEST_F(OrgChartWindowTest, TypedNamesStopAtTheBytesStored)
{
    EditMode();
    // Twelve characters, more than fit: x and nine of them make 1 + 9 * 2 = 19 bytes, and a tenth
    // would need 21. Half a character must not fill the twentieth byte.
    const std::wstring typed(12, L'\u55b6');
    std::string expected = "x";
    for (int i = 0; i < 9; ++i) expected += "営";
    const struct {
        int command;
        int field;
    } dialogs[] = {
        {ChartCommand::kAddSection, IDC_LUNNET_SECTION_NAME},
        {ChartCommand::kAddUser, IDC_LUNNET_USER_NAME},
    };
    for (const auto& d : dialogs) {
        std::string kept;
        DialogScript script({[&](HWND dialog) {
            SetDlgItemTextA(dialog, d.field, "x");
            kept = TypeIntoControl(dialog, d.field, typed.c_str());
            // Cancelled, so nothing is stored and both dialogs are tried on the same section 104.
            return IDCANCEL;
        }});
        Command(d.command, 104);
        EXPECT_EQ(1u, script.Done());
        EXPECT_EQ(expected, kept) << d.field;
    }
}

// A name stored longer than the 20 bytes the field takes (24 bytes here) stays whole when the
// change dialog's OK is pressed without an edit; in the section's and the user's dialog alike.
TEST_F(OrgChartWindowTest, AStoredNameLongerThanTheFieldStaysUnlessEdited)
{
    const std::string longName = "営業企画推進第一課長代理";
    // A copy to be edited: the running host keeps its own files, and a new host started on the
    // copy reads the long names as stored ones.
    OrgMemoryFiles stored = host_->files;
    const struct {
        const char* file;
        std::string entry;
        int command;
        int32_t id;
        int field;
    } cases[] = {
        {"SECTION10", "104,空課,", ChartCommand::kChangeSection, 104, IDC_LUNNET_SECTION_NAME},
        {"USER10", "10004,田中三郎,", ChartCommand::kChangeUser, 10004, IDC_LUNNET_USER_NAME},
    };
    for (const auto& c : cases) {
        std::string& text = stored.files[OrgPath(c.file)];
        // The id and both commas are part of the search, so the name is replaced in its own record
        // and the rest of the line is kept.
        const size_t at = text.find(c.entry);
        ASSERT_NE(std::string::npos, at) << c.file;
        text.replace(at, c.entry.size(), std::to_string(c.id) + "," + longName + ",");
    }
    // The chart has to go before its host is replaced, because its window is a child of the old
    // host's window.
    chart_.reset();
    host_ = std::make_unique<TestHost>(1, &stored);
    chart_ = std::make_unique<Lunnet::OrgChartWindow>(Module());
    window_ = chart_->Create(host_->window, kViewer, 102);
    ASSERT_TRUE(window_);
    EditMode();
    for (const auto& c : cases) {
        std::string shown;
        DialogScript script({[&](HWND dialog) {
            shown = Text(dialog, c.field);
            return IDOK;
        }});
        Command(c.command, c.id);
        EXPECT_EQ(1u, script.Done()) << c.file;
        EXPECT_EQ(longName, shown) << c.file;
        // Between its commas the name must be whole: a cut to the field's 20 bytes would lose the
        // last two characters.
        EXPECT_NE(std::string::npos, host_->File(c.file).find("," + longName + ",")) << c.file;
        EXPECT_EQ(longName, static_cast<const char*>(chart_->Link()->GetName(c.id))) << c.file;
    }
    EXPECT_TRUE(RecordedBoxes().empty());
}

TEST_F(OrgChartWindowTest, UsersAreCheckedAddedAndAFailedSaveIsSaid)
{
    EditMode();
    HWND focused = nullptr;
    {
        DialogScript script({
            [](HWND dialog) {
                SetDlgItemTextA(dialog, IDC_LUNNET_USER_NAME, "新人一郎");
                // The hyphen gets the password refused. The dialog stays open with the focus in
                // that field, and the second step goes on from there.
                SetDlgItemTextA(dialog, IDC_LUNNET_PASSWORD, "abc-12");
                return IDOK;
            },
            [&](HWND dialog) {
                focused = GetFocus();
                EXPECT_EQ(GetDlgItem(dialog, IDC_LUNNET_PASSWORD), focused);
                // The field at fault is selected whole, to be typed over.
                EXPECT_EQ(MAKELONG(0, 6), SendMessageA(focused, EM_GETSEL, 0, 0));
                SetDlgItemTextA(dialog, IDC_LUNNET_PASSWORD, "abc123");
                CheckDlgButton(dialog, IDC_LUNNET_MAIL, BST_CHECKED);
                // CheckDlgButton sets the mark without telling the dialog, so the notice a real
                // click would send is sent by hand.
                SendMessageA(dialog, WM_COMMAND, IDC_LUNNET_MAIL, 0);
                SetDlgItemTextA(dialog, IDC_LUNNET_ADDRESS, "a@@b");
                return IDOK;
            },
            [](HWND dialog) {
                EXPECT_EQ(GetDlgItem(dialog, IDC_LUNNET_ADDRESS), GetFocus());
                EXPECT_EQ(MAKELONG(0, 4), SendMessageA(GetFocus(), EM_GETSEL, 0, 0));
                SetDlgItemTextA(dialog, IDC_LUNNET_ADDRESS, "ichiro@example.jp");
                SetDlgItemTextA(dialog, IDC_LUNNET_SMTP, "smtp.example.jp");
                SetDlgItemTextA(dialog, IDC_LUNNET_POP3, "pop.example.jp");
                SetDlgItemTextA(dialog, IDC_LUNNET_ACCOUNT, "ichiro");
                return IDOK;
            },
        });
        Command(ChartCommand::kAddUser, 104);
        EXPECT_EQ(3u, script.Done());
    }
    // Two inputs were refused but one box is recorded, the one for the address a@@b.
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("メールアドレスには'@'は2つ以上指定できません。", RecordedBoxes()[0].text);
    EXPECT_EQ("FERROWYN メールアドレス入力エラー", RecordedBoxes()[0].caption);
    EXPECT_NE(std::string::npos, host_->File("USER10").find("新人一郎"));
    EXPECT_NE(std::string::npos, host_->File("USER10").find("ichiro@example.jp"));
    ASSERT_EQ(1u, chart_->Link()->UserList().size());

    // A save that fails is said, and the chart shows what the host holds.
    RecordedBoxes().clear();
    // Makes the host's next write of USER.NEW fall short, so the save fails after the dialog was
    // accepted.
    host_->files.shortWritePath = OrgPath("USER.NEW");
    {
        DialogScript script({[](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_LUNNET_USER_NAME, "新人二郎");
            return IDOK;
        }});
        Command(ChartCommand::kAddUser, 104);
    }
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("サーバーに異常が発生しました。\nFERROWYNを再起動してください。",
              RecordedBoxes()[0].text);
    EXPECT_EQ("FERROWYN ファイル書き込みエラー", RecordedBoxes()[0].caption);
    // The host holds the new user in memory although the file was not written, so the chart lists
    // 新人二郎 next to 新人一郎.
    EXPECT_EQ(2u, chart_->Link()->UserList().size());

    // The change dialog of the current user: his name cannot be changed.
    host_->files.shortWritePath.clear();
    bool readOnly = false;
    {
        DialogScript script({[&](HWND dialog) {
            readOnly = (GetWindowLongA(GetDlgItem(dialog, IDC_LUNNET_USER_NAME), GWL_STYLE) &
                        ES_READONLY) != 0;
            return IDCANCEL;
        }});
        Command(ChartCommand::kChangeUser, kViewer);
    }
    EXPECT_TRUE(readOnly);

    // Deleting another user asks first.
    RecordedBoxes().clear();
    Command(ChartCommand::kDeleteUser, 10004);
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("ユーザー削除", RecordedBoxes()[0].caption);
    EXPECT_EQ("「田中三郎」を削除してよろしいですか？", RecordedBoxes()[0].text);
    // The user's line under section 103 goes too, so no relation is left pointing to a deleted
    // user.
    EXPECT_EQ(std::string::npos, host_->File("RELATION10").find("103,10004,"));
}

// Favourites and secretaries set on one PC hold on the user's other PC started afterwards.
TEST_F(OrgChartWindowTest, FavouritesAndSecretariesHoldOnTheOtherPc)
{
    // The number added to the command is the list's, here 2, the one read back through
    // Favourites(2). Edit mode is not switched on: these commands work without it.
    Command(ChartCommand::kAddToList + 2, 10004, kUserRowCommand);
    Command(ChartCommand::kAddToList + 2, 101, kSectionRowCommand);
    Command(ChartCommand::kMakeSecretary, 10004, kUserRowCommand);
    Command(ChartCommand::kMakeSecretary, 10001, kUserRowCommand);
    // 10001 is made a secretary and ended again, so the 0 expected on the other PC stands for an
    // ending that was kept.
    Command(ChartCommand::kEndSecretary, 10001, kUserRowCommand);
    EXPECT_TRUE(RecordedBoxes().empty());
    EXPECT_EQ(1, chart_->Link()->IsLinkedTo(10004));
    EXPECT_EQ(0, chart_->Link()->IsLinkedTo(10001));

    // Slot 2 on the same folder plays the user's other PC. It is declared before its chart, so the
    // chart is destroyed first.
    TestHost other(2, &host_->files);
    Lunnet::OrgChartWindow second(Module());
    ASSERT_NE(nullptr, second.Create(other.window, kViewer, 102));
    EXPECT_EQ(Ids({10004, 101}), second.Link()->Favourites(2));
    EXPECT_EQ(1, second.Link()->IsLinkedTo(10004));
    EXPECT_EQ(0, second.Link()->IsLinkedTo(10001));

    // Taken out on the second PC, gone on the first at its next read.
    ChartItem item;
    item.id = 10004;
    item.command = kUserRowCommand;
    // Sent directly because Command speaks to the first chart. The two hosts' organisation files
    // are separate copies, so the removal can reach the first PC only through the service's
    // folder.
    SendMessageA(second.GetHwnd(), WM_COMMAND, ChartCommand::kRemoveFromList + 2,
                 reinterpret_cast<LPARAM>(&item));
    // The first chart keeps the list it has in memory until it reads again.
    chart_->Link()->ReadFavourites(2);
    EXPECT_EQ(Ids({101}), chart_->Link()->Favourites(2));
}

}  // namespace
