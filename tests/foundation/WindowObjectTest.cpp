/*
 * Exercises with real windows how an object is bound to its HWND, how messages are routed to
 * numbered slots and how the binding ends. Recorder logs the slot and message of each handler call
 * before the default handling, and the tests compare that log with an expected sequence.
 * RangeVariant brings its own table and receives its slot numbers through CallSlot. The registry
 * is shared by the module, so its count is compared with one read earlier in the same test, not
 * with a fixed number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/LinkedList.h"
#include "foundation/WindowObject.h"

namespace {

struct SlotCall {
    int slot;
    UINT msg;
    bool operator==(const SlotCall& other) const { return slot == other.slot && msg == other.msg; }
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of SlotCall.
// The closing std::dec keeps later numbers on the same stream from being printed in hex.
void PrintTo(const SlotCall& call, std::ostream* out)
{
    *out << "{slot " << call.slot << ", msg 0x" << std::hex << call.msg << std::dec << "}";
}

const char kClassName[] = "FwTestRecorder";

// Overrides every slot and logs which slot got which message; each then does the default.
class Recorder : public WindowObject {
public:
    std::vector<SlotCall> calls;
    // What GetHwnd answered during WM_CREATE; it shows that the binding was made before Create
    // returned.
    HWND hwndAtCreate = nullptr;
    // The answer to WM_CREATE: 0 lets the creation go on, -1 makes Windows destroy the window and
    // fail it.
    LRESULT createResult = 0;

    int Make(HWND parent = nullptr, DWORD style = WS_OVERLAPPEDWINDOW)
    {
        return Create(kClassName, "recorder", style, 0, 0, 200, 100, parent, nullptr,
                      GetModuleHandleA(nullptr), nullptr, nullptr, 1);
    }

protected:
    LRESULT Log(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        // Logged before the default handling, because that can send further messages: WM_DESTROY
        // arrives while WM_CLOSE is still being handled and has to stand behind it in the log.
        calls.push_back(SlotCall{slot, msg});
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }

// The number is written by hand beside each handler, so a message dispatched to the wrong handler
// shows up as a wrong slot in the log. Slot 8 is missing from the list because OnCreate needs a
// body of its own.
#define FW_RECORD_SLOT(slot, name)                                           \
    LRESULT name(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override \
    {                                                                        \
        return Log(slot, hwnd, msg, wParam, lParam);                         \
    }
    FW_RECORD_SLOT(0, OnCommand)
    FW_RECORD_SLOT(1, OnCaptureChanged)
    FW_RECORD_SLOT(2, OnSize)
    FW_RECORD_SLOT(3, OnGetMinMaxInfo)
    FW_RECORD_SLOT(4, OnSelectEntries)
    FW_RECORD_SLOT(5, OnGetSelectionCount)
    FW_RECORD_SLOT(6, OnCopySelection)
    FW_RECORD_SLOT(7, OnMove)
    FW_RECORD_SLOT(9, OnPaint)
    FW_RECORD_SLOT(10, OnKeyDown)
    FW_RECORD_SLOT(11, OnLButtonUp)
    FW_RECORD_SLOT(12, OnLButtonDown)
    FW_RECORD_SLOT(13, OnMouseMove)
    FW_RECORD_SLOT(14, OnShowWindow)
    FW_RECORD_SLOT(15, OnVScroll)
    FW_RECORD_SLOT(16, OnClose)
#undef FW_RECORD_SLOT

    LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        hwndAtCreate = GetHwnd();
        calls.push_back(SlotCall{8, msg});
        // The default's result is dropped so that createResult alone decides whether the window
        // survives.
        DefWindowProcA(hwnd, msg, wParam, lParam);
        return createResult;
    }
};

int RegistryCount()
{
    return WindowObject::Registry().GetCount();
}

TEST(WindowObject, CreationBindsTheWindowBeforeWmCreate)
{
    int before = RegistryCount();
    Recorder recorder;
    ASSERT_EQ(1, recorder.Make());
    EXPECT_NE(nullptr, recorder.GetHwnd());
    EXPECT_EQ(recorder.GetHwnd(), recorder.hwndAtCreate);
    EXPECT_EQ(before + 1, RegistryCount());
    // WM_GETMINMAXINFO comes before WM_NCCREATE: the object handles its window's very first
    // message.
    std::vector<SlotCall> expected = {{3, WM_GETMINMAXINFO}, {8, WM_CREATE}};
    EXPECT_EQ(expected, recorder.calls);
}

TEST(WindowObject, EachMessageReachesItsSlot)
{
    Recorder recorder;
    ASSERT_EQ(1, recorder.Make());
    HWND hwnd = recorder.GetHwnd();
    // Creation has already logged its own messages; without this they would stand in front of the
    // script's.
    recorder.calls.clear();
    // A slot of -1 marks a message that has no slot and must leave no trace in the log. Slots 8
    // and 16 are covered by the creation and closing tests.
    const SlotCall script[] = {
        {0, WM_COMMAND},
        {1, WM_CAPTURECHANGED},
        {2, WM_SIZE},
        {3, WM_GETMINMAXINFO},
        {4, OrgLibraryMessage::UM_SELECT_ENTRIES},
        {5, OrgLibraryMessage::UM_GET_SELECTION_COUNT},
        {6, OrgLibraryMessage::UM_COPY_SELECTION},
        {7, WM_MOVE},
        {10, WM_KEYDOWN},
        {11, WM_LBUTTONUP},
        {12, WM_LBUTTONDOWN},
        {13, WM_MOUSEMOVE},
        {15, WM_VSCROLL},
        {-1, WM_TIMER},
        {-1, WM_USER + 22},
    };
    std::vector<SlotCall> expected;
    MINMAXINFO minMax = {};
    for (const SlotCall& step : script) {
        // WM_GETMINMAXINFO passes a pointer in lParam through which the receiver may write, so it
        // needs a real structure; the other messages are sent with 0.
        LPARAM lParam = step.msg == WM_GETMINMAXINFO ? reinterpret_cast<LPARAM>(&minMax) : 0;
        SendMessageA(hwnd, step.msg, 0, lParam);
        if (step.slot >= 0) {
            expected.push_back(step);
        }
    }
    EXPECT_EQ(expected, recorder.calls);
    // Pinned as plain numbers because sender and receiver must agree on them: WM_USER is 1024, so
    // these are WM_USER + 20, + 21 and + 25.
    EXPECT_EQ(1044u, OrgLibraryMessage::UM_SELECT_ENTRIES);
    EXPECT_EQ(1045u, OrgLibraryMessage::UM_COPY_SELECTION);
    EXPECT_EQ(1049u, OrgLibraryMessage::UM_GET_SELECTION_COUNT);
}

TEST(WindowObject, CloseAndDestroyBothGoToSlot16AndUnbindTheWindow)
{
    int before = RegistryCount();
    Recorder recorder;
    ASSERT_EQ(1, recorder.Make());
    HWND hwnd = recorder.GetHwnd();
    recorder.calls.clear();
    // The default handling of WM_CLOSE destroys the window.
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    // Both messages arrive within the one SendMessage call, so the log is complete and the window
    // gone when it returns.
    std::vector<SlotCall> expected = {{16, WM_CLOSE}, {16, WM_DESTROY}};
    EXPECT_EQ(expected, recorder.calls);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(nullptr, recorder.GetHwnd());
    EXPECT_EQ(before, RegistryCount());
}

TEST(WindowObject, DestructionUnbindsAndDestroysTheWindow)
{
    int before = RegistryCount();
    Recorder* recorder = new Recorder;
    ASSERT_EQ(1, recorder->Make());
    // Copied first, since the object cannot be asked for its handle once it is deleted.
    HWND hwnd = recorder->GetHwnd();
    delete recorder;
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(before, RegistryCount());

    // An object that never created a window answers null and must be destructible all the same.
    WindowObject unbound;
    EXPECT_EQ(nullptr, unbound.GetHwnd());
}

TEST(WindowObject, SystemClassWrapperIsNotRegistered)
{
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(nullptr, parent);
    int before = RegistryCount();
    HWND scrollBar = nullptr;
    {
        // The inner scope ends the wrapper while the parent still exists, so the IsWindow check
        // behind it proves that the wrapper destroyed the control, not the parent.
        WindowObject wrapper;
        ASSERT_EQ(1, wrapper.Create("SCROLLBAR", "", WS_CHILD | SBS_VERT, 0, 0, 16, 100, parent,
                                    nullptr, GetModuleHandleA(nullptr), nullptr, nullptr, 0));
        scrollBar = wrapper.GetHwnd();
        EXPECT_NE(nullptr, scrollBar);
        EXPECT_EQ(before, RegistryCount());
    }
    EXPECT_FALSE(IsWindow(scrollBar));
    DestroyWindow(parent);
}

TEST(WindowObject, FailedCreationLeavesNothingBound)
{
    int before = RegistryCount();
    Recorder recorder;
    // The object is already bound when WM_CREATE is refused, so the failure has to undo a binding,
    // not merely avoid one.
    recorder.createResult = -1;
    EXPECT_EQ(0, recorder.Make());
    EXPECT_EQ(nullptr, recorder.GetHwnd());
    EXPECT_EQ(before, RegistryCount());
}

// A class whose procedure is not WindowObjectProc never takes the pending object; it must not
// be bound to the next window that reaches WindowObjectProc.
TEST(WindowObject, ForeignProcedureLeavesNoPendingObject)
{
    Recorder other;
    ASSERT_EQ(1, other.Make());
    HWND otherWindow = other.GetHwnd();
    int before = RegistryCount();
    {
        WNDCLASSA cls = {};
        cls.lpfnWndProc = DefWindowProcA;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = "FwTestForeign";
        WindowObject foreign;
        ASSERT_EQ(1, foreign.Create("FwTestForeign", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr, &cls, 1));
        // This message does reach WindowObjectProc. Were the foreign object still pending, it
        // could take over otherWindow here and destroy it at the end of the scope; the checks
        // behind the scope look for that.
        SendMessageA(otherWindow, WM_USER + 22, 0, 0);
        EXPECT_EQ(before, RegistryCount());
    }
    EXPECT_TRUE(IsWindow(otherWindow));
    EXPECT_EQ(otherWindow, other.GetHwnd());
}

TEST(WindowObject, ChildDestroyedWithItsParentIsUnbound)
{
    int before = RegistryCount();
    // On the heap, so that it can be deleted while the child object is still alive.
    Recorder* parent = new Recorder;
    ASSERT_EQ(1, parent->Make());
    Recorder child;
    ASSERT_EQ(1, child.Make(parent->GetHwnd(), WS_CHILD));
    EXPECT_EQ(before + 2, RegistryCount());
    // Windows destroys child windows along with their parent. The child object outlives its
    // window, so its handle must be cleared before its own destructor runs.
    delete parent;
    EXPECT_EQ(nullptr, child.GetHwnd());
    EXPECT_EQ(before, RegistryCount());
}

// A deliverable's own variant: its table, not the host's, decides the slots; a range row
// catches the private messages that have no row of their own. Both variants share the
// module's registry.
class RangeVariant : public SlotWindow {
public:
    std::vector<SlotCall> calls;

protected:
    const WindowSlotTable& Slots() const override
    {
        // The order matters: WM_USER + 9 also lies in the range of the last row, and the first row
        // that holds a message wins, so the single row has to stand in front.
        static const WindowSlotRow kRows[] = {
            {WM_TIMER, WM_TIMER, 0},
            {WM_USER + 9, WM_USER + 9, 1},
            {WM_USER, 0x7FFF, 2},
        };
        // Static because Slots returns a reference that must outlive the call. The 3 counts the
        // slots, 0 to 2.
        static const WindowSlotTable kTable(kRows, 3);
        return kTable;
    }
    LRESULT CallSlot(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back(SlotCall{slot, msg});
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
};

TEST(WindowObjectTest, AVariantsTableChoosesTheSlots)
{
    const int before = RegistryCount();
    RangeVariant variant;
    ASSERT_EQ(1, variant.Create("FwTestRangeVariant", "variant", WS_OVERLAPPED, 0, 0, 100, 100,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr, nullptr, 1));
    EXPECT_EQ(before + 1, RegistryCount());
    variant.calls.clear();
    // WM_USER + 22 has no row of its own and falls to the range, slot 2. 0x8000 is one past the
    // end of that range and WM_COMMAND has no row in this table, so neither is logged.
    for (UINT msg :
         {UINT(WM_TIMER), UINT(WM_USER + 9), UINT(WM_USER + 22), UINT(0x8000), UINT(WM_COMMAND)}) {
        SendMessageA(variant.GetHwnd(), msg, 0, 0);
    }
    const std::vector<SlotCall> expected = {{0, WM_TIMER}, {1, WM_USER + 9}, {2, WM_USER + 22}};
    EXPECT_EQ(expected, variant.calls);
}

}  // namespace
