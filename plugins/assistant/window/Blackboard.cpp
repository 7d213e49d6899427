/*
 * Runs the consultation board: three cascading lists and two buttons over a background picture.
 * Init must succeed before Create, which makes the window, its controls and the first contents of
 * the lists. BoardModel decides what the lists hold, getting its text through Read and filling
 * them through ComboBoardList. The controls are subclassed: ControlProc finds the board by a
 * window property, and HandleControl posts the closing, Tab and button Enter keys to the board
 * window, where OnCommand and OnKeyUp carry them out. The user's choice leaves through
 * PageNameHandover to the owner window.
 */
#include "plugins/assistant/window/Blackboard.h"

#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/window/AssistantResources.h"
#include "plugins/assistant/window/PageNameHandover.h"
#include "plugins/assistant/window/PicturePalette.h"
#include "plugins/assistant/window/PictureWindowInit.h"
#include "plugins/assistant/window/WindowUserData.h"

namespace {

const char kModule[] = "Tobrin_Blackboard";
const char kPicture[] = "help\\bitmap\\blackboard.bmp";
const char kControlObject[] = "TobrinBoard";  // the window property that finds the board

// One control of the board. Its row in kPlaces is also its slot in controls_ and procs_: 0 to 2
// are the lists, 3 and 4 the buttons, and the code below tests for these numbers.
struct ControlPlace {
    int id;
    const char* className;
    int x;
    int y;
    int width;
    // For a drop-down list this includes the opened part, so lists 150 high can stand only 57
    // pixels apart (32, 89, 146).
    int height;
};

// The lists and buttons in Tab order.
const ControlPlace kPlaces[] = {
    {Blackboard::kTopicId, "COMBOBOX", 5, 32, 158, 150},
    {Blackboard::kSubjectId, "COMBOBOX", 5, 89, 158, 150},
    {Blackboard::kQuestionId, "COMBOBOX", 5, 146, 158, 150},
    {Blackboard::kTellId, "BUTTON", 22, 190, 54, 24},
    {Blackboard::kEndId, "BUTTON", 95, 190, 54, 24},
};

// The lists drawn once after a refill, not after each item.
class QuietLists {
public:
    QuietLists(HWND* lists, int count) : lists_(lists), count_(count)
    {
        for (int i = 0; i < count_; ++i) SendMessageA(lists_[i], WM_SETREDRAW, FALSE, 0);
    }
    ~QuietLists()
    {
        for (int i = 0; i < count_; ++i) {
            SendMessageA(lists_[i], WM_SETREDRAW, TRUE, 0);
            // Turning redraw on again paints nothing by itself, so the list is marked for painting
            // here.
            InvalidateRect(lists_[i], nullptr, TRUE);
        }
    }

private:
    HWND* lists_;
    int count_;
};

const DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP |
                         CBS_NOINTEGRALHEIGHT | CBS_DROPDOWNLIST;
const DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;

}  // namespace

void ComboBoardList::Clear()
{
    SendMessageA(combo_, CB_RESETCONTENT, 0, 0);
    data_.clear();
}

int ComboBoardList::Add(const char* text, int itemData)
{
    const LRESULT index = SendMessageA(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // CB_ERR and CB_ERRSPACE are both negative. Leaving before the push_back keeps data_ as long
    // as the list itself.
    if (index < 0) return -1;
    // The lists are not sorted: an item goes at the end, where its data go.
    SendMessageA(combo_, CB_SETITEMDATA, static_cast<WPARAM>(index), itemData);
    data_.push_back(itemData);
    return static_cast<int>(index);
}

int ComboBoardList::GetSelection() const
{
    const LRESULT selection = SendMessageA(combo_, CB_GETCURSEL, 0, 0);
    return selection >= 0 ? static_cast<int>(selection) : -1;
}

// An index of -1 clears the selection. CB_SETCURSEL sends no CBN_SELCHANGE, so a selection set by
// the model does not come back through OnCommand.
void ComboBoardList::Select(int index)
{
    SendMessageA(combo_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

Blackboard::Blackboard(HINSTANCE module) : module_(module) {}

// The controls get their own procedures back and lose the property before the window goes, so no
// late message reaches this object through ControlProc. DestroyWindow takes the child controls
// along; font_ is a member and is released only after this body, when no control uses it any more.
Blackboard::~Blackboard()
{
    for (int i = 0; i < kControls; ++i) {
        if (controls_[i] == nullptr) continue;
        if (procs_[i] != nullptr) {
            SetWindowLongPtrA(controls_[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procs_[i]));
        }
        RemovePropA(controls_[i], kControlObject);
    }
    if (window_ != nullptr) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

int Blackboard::Init()
{
    if (!LoadPictureAndRegister(picture_, kPicture, module_, kClassName, WndProc, kModule)) {
        return 0;
    }
    initialised_ = 1;
    return 1;
}

// Returns the result of SwitchLevel once the window stands, so a 0 can also mean that only the
// level failed; window, side and owner are set even then. After failure 12 the window still
// exists, and the destructor removes it.
int Blackboard::Create(HWND owner, const char* callerName, int side, int level)
{
    if (!initialised_ || owner == nullptr || callerName == nullptr || (side != 0 && side != 1)) {
        LogTobrin(kModule, 10);
        return 0;
    }
    RECT place = {};
    GetWindowRect(owner, &place);
    window_ = CreateWindowExA(0, kClassName, "", WS_POPUP | WS_BORDER, place.left,
                              place.top - kHeight, kWidth, kHeight, owner, nullptr, module_, this);
    if (window_ == nullptr) {
        LogTobrin(kModule, 11);
        return 0;
    }
    font_.Reset(CreateFontA(12, 6, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0,
                            0, "ＭＳ ゴシック"));
    // The font comes first because each control is given it when made, and the controls come
    // before SwitchLevel because that fills the lists.
    if (font_ == nullptr || !CreateControls()) {
        LogTobrin(kModule, 12);
        return 0;
    }
    const int result = SwitchLevel(level);
    side_ = side;
    owner_ = owner;
    return result;
}

int Blackboard::CreateControls()
{
    char tell[32] = "";
    char end[32] = "";
    LoadStringA(module_, IDS_ASSISTANT_TELL, tell, sizeof tell);
    LoadStringA(module_, IDS_ASSISTANT_END, end, sizeof end);
    for (int i = 0; i < kControls; ++i) {
        const ControlPlace& place = kPlaces[i];
        const bool list = i < 3;
        const char* text = list ? "" : (place.id == kTellId ? tell : end);
        controls_[i] = CreateWindowExA(0, place.className, text, list ? kListStyle : kButtonStyle,
                                       place.x, place.y, place.width, place.height, window_,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)),
                                       module_, nullptr);
        if (controls_[i] == nullptr) return 0;
        SendMessageA(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
        // ControlProc looks up this property and then controls_, so both are set before the
        // procedure is replaced.
        SetPropA(controls_[i], kControlObject, this);
        procs_[i] = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(controls_[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
        if (list) lists_[i].SetWindow(controls_[i]);
    }
    return 1;
}

// The text handed out belongs to file_ and is gone after the Free in SwitchLevel.
int Blackboard::Read(int level, const char** text, size_t* length)
{
    const char* path = BoardModel::GetLevelPath(level);
    if (path == nullptr || !file_.Read(path, kModule)) return 0;
    *text = file_.Text();
    *length = file_.Length();
    return 1;
}

void Blackboard::Refused(int level, int failure, int line)
{
    (void)line;
    // Level and failure share one number: level 2 with failure 3 is logged as 203.
    LogTobrin(kModule, 100 * level + failure);
}

int Blackboard::SwitchLevel(int level)
{
    QuietLists quiet(controls_, 3);
    const int result = model_.SwitchLevel(level, *this);
    // The model works on text inside file_, so the file is freed only after the model has
    // returned.
    file_.Free();
    return result;
}

int Blackboard::SetTopic(const char* name)
{
    if (!model_.SetTopic(name)) return 0;
    QuietLists quiet(controls_, 3);
    model_.Refill();
    return 1;
}

// The board's lower edge meets the owner's upper edge. With an owner at left 500, side 0 puts the
// board at 500 and side 1 at 428.
void Blackboard::Place()
{
    if (window_ == nullptr || owner_ == nullptr) return;
    RECT owner = {};
    GetWindowRect(owner_, &owner);
    const int x = side_ == 0 ? owner.left : owner.left - 72;
    MoveWindow(window_, x, owner.top - kHeight, kWidth, kHeight, TRUE);
}

void Blackboard::FlipSide()
{
    Place();
    side_ = side_ == 0 ? 1 : 0;
}

// Only 1 shows the board, and without activating it, so the user's current window keeps the
// keyboard; any other value hides it.
void Blackboard::Show(int flag)
{
    if (window_ == nullptr) return;
    ShowWindow(window_, flag == 1 ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void Blackboard::FocusFirst()
{
    if (controls_[0] != nullptr) SetFocus(controls_[0]);
}

void Blackboard::OnCommand(int id, int notification)
{
    if (id == kTellId && notification == BN_CLICKED) {
        const char* page = model_.FindPage();
        if (page != nullptr) PageNameHandover::Post(owner_, page);
        return;
    }
    if (id == kEndId && notification == BN_CLICKED) {
        PageNameHandover::Post(owner_, nullptr);
        return;
    }
    // A pick in the open list ends with CBN_SELENDOK; the arrow keys on a closed list only
    // change the selection, and the lists below must follow them as well.
    const HWND list = GetDlgItem(window_, id);
    // While the list is open, CBN_SELCHANGE may only be a passing highlight, so it counts just
    // when the list is closed.
    const int closedChange =
        notification == CBN_SELCHANGE && !SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0);
    if (notification != CBN_SELENDOK && !closedChange) return;
    const HWND focus = GetFocus();
    QuietLists quiet(controls_, 3);
    // The list with the focus is taken as the changed one; when none of the three has it, the
    // model is told nothing.
    for (int list = 0; list < 3; ++list) {
        if (focus == controls_[list]) model_.SelectionChanged(list);
    }
}

// Receives the keys that HandleControl posts. The focus has not moved yet, so it still tells which
// control the key came from.
void Blackboard::OnKeyUp(WPARAM key)
{
    const HWND focus = GetFocus();
    int slot = -1;
    for (int i = 0; i < kControls; ++i) {
        if (controls_[i] == focus) slot = i;
    }
    if (key == VK_TAB) {
        // Going back one is going forward four, which avoids a negative remainder: from slot 0, (0
        // + 4) % 5 = 4, and from slot 3, 7 % 5 = 2. Without a focused control Tab goes to slot 0.
        const int step = GetKeyState(VK_SHIFT) < 0 ? kControls - 1 : 1;
        SetFocus(controls_[(slot < 0 ? 0 : slot + step) % kControls]);
        return;
    }
    if (key == VK_RETURN && (slot == 3 || slot == 4)) {
        OnCommand(kPlaces[slot].id, BN_CLICKED);
    }
}

int Blackboard::RealizeOwnPalette(HDC dc) const
{
    return static_cast<int>(PicturePalette::Realize(dc, picture_.GetPalette()));
}

void Blackboard::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (dc == nullptr) return;
    // On a palette display the palette must be realized before drawing, or the picture's colours
    // are matched to the wrong entries.
    RealizeOwnPalette(dc);
    picture_.Draw(dc, 0, 0);
    EndPaint(window_, &paint);
}

LRESULT Blackboard::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (PicturePalette::Handle(window_, message, wParam, picture_.GetPalette(), &result)) {
        return result;
    }
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_KEYUP: OnKeyUp(wParam); return 0;
    case WM_ACTIVATE:
        // The default handling would give the focus to the board itself.
        if (LOWORD(wParam) != WA_ACTIVE) break;
        FocusFirst();
        return 0;
    // A click on the bare picture brings the focus back to the first list, but leaves it alone
    // when a control already has it.
    case WM_LBUTTONDOWN: {
        const HWND focus = GetFocus();
        int controlFocused = 0;
        for (HWND control : controls_) controlFocused |= control != nullptr && control == focus;
        if (!controlFocused) FocusFirst();
        return 0;
    }
    case WM_SYSCOMMAND:
        // The low four bits of wParam are used by Windows itself and must be masked off. Closing
        // is swallowed here because the default handling would destroy the window; the board ends
        // through kEndId instead.
        if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
        break;
    default: break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT Blackboard::HandleControl(int slot, HWND control, UINT message, WPARAM wParam,
                                  LPARAM lParam)
{
    const WNDPROC own = procs_[slot];
    const bool button = slot >= 3;
    // The default handling of Alt+F4 would send SC_CLOSE when the key goes down. The end is posted
    // when it is released.
    if (message == WM_SYSKEYDOWN && wParam == VK_F4) return 0;
    if ((message == WM_KEYUP && wParam == VK_ESCAPE) ||
        (message == WM_SYSKEYUP && wParam == VK_F4)) {
        PostMessageA(window_, WM_COMMAND, MAKEWPARAM(kEndId, BN_CLICKED), 0);
        return 0;
    }
    if (message == WM_KEYUP && (wParam == VK_TAB || (button && wParam == VK_RETURN))) {
        // Posted, not sent, so the control's procedure has returned before the focus moves or a
        // button acts.
        PostMessageA(window_, WM_KEYUP, wParam, lParam);
        return 0;
    }
    return CallWindowProcA(own, control, message, wParam, lParam);
}

LRESULT CALLBACK Blackboard::ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    Blackboard* board = static_cast<Blackboard*>(GetPropA(control, kControlObject));
    if (board == nullptr) return DefWindowProcA(control, message, wParam, lParam);
    // The slot is needed to find the control's own procedure in procs_.
    for (int i = 0; i < kControls; ++i) {
        if (board->controls_[i] == control) {
            return board->HandleControl(i, control, message, wParam, lParam);
        }
    }
    return DefWindowProcA(control, message, wParam, lParam);
}

LRESULT CALLBACK Blackboard::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchToObject<Blackboard>(window, message, wParam, lParam);
}
