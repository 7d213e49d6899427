/*
 * Rolls a list of texts and a closing picture upward in a child window. Create makes the window
 * hidden, parses the script and draws the whole roll once into an offscreen bitmap; Start then
 * shows the window and sets the timer. Each tick moves position_ on, and each paint copies the
 * slice of the bitmap that begins at that row, until position_ reaches endPosition_ and the paint
 * stops the timer. RegisterClass has to come before Create, and Start does nothing without a
 * window.
 */
#include "plugins/assistant/window/StaffRoll.h"

#include <string>

#include "foundation/GdiSelection.h"
#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/window/CDib.h"
#include "plugins/assistant/model/HelpTextFile.h"
#include "plugins/assistant/window/WindowUserData.h"

namespace {

const char kModule[] = "Tobrin_StaffRoll";

}  // namespace

StaffRoll::StaffRoll(HINSTANCE module) : module_(module) {}

StaffRoll::~StaffRoll()
{
    Destroy();
}

int StaffRoll::RegisterClass()
{
    if (!RegisterAssistantClass(module_, kClassName, WndProc, nullptr,
                                reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1))) {
        LogTobrin(kModule, 1);
        return 0;
    }
    return 1;
}

int StaffRoll::Create(HWND parent)
{
    // The style lacks WS_VISIBLE, so the window stays hidden until Start, which relies on this to
    // tell a first call from a repeat. For a child window CW_USEDEFAULT counts as zero; LoadScript
    // sets the real place and size.
    window_ = CreateWindowExA(0, kClassName, kClassName, WS_CHILD, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, module_, this);
    if (window_ == nullptr) {
        LogTobrin(kModule, 2);
        return 0;
    }
    return LoadScript();
}

int StaffRoll::LoadScript()
{
    HelpTextFile file;
    if (!file.Read(StaffRollScript::kPath, kModule)) return 0;
    if (!script_.Parse(file.Text(), file.Length())) {
        // A refusal's step: 100 and the reason, with the line.
        LogTobrin(kModule, 100 + script_.GetFailure());
        return 0;
    }
    // A script for which HasPicture is false is still a success: memory_ stays null, and OnPaint
    // then copies nothing.
    if (script_.HasPicture() && !DrawRoll()) {
        FreeOffscreen();
        script_.Clear();
        return 0;
    }
    MoveWindow(window_, script_.GetX(), script_.GetY(), script_.GetWidth(), script_.GetHeight(),
               TRUE);
    return 1;
}

int StaffRoll::DrawRoll()
{
    const int width = script_.GetPictureWidth();
    const int height = script_.GetPictureHeight();
    if (!MakeOffscreen(width, height)) return 0;
    // The bitmap that came with the DC is kept so that FreeOffscreen can put it back; GDI does not
    // delete a bitmap that is still selected.
    oldBitmap_ = SelectObject(memory_, bitmap_);
    const RECT all = {0, 0, width, height};
    FillRect(memory_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    // The roll's colours are matched to the menu's picture, as the assistant's other pictures.
    CDib colours;
    HPALETTE palette = nullptr;
    if (colours.Load("help\\bitmap\\DetailSpeak.bmp")) palette = colours.CreatePalette();
    HGDIOBJ oldPalette = nullptr;
    if (palette != nullptr) {
        oldPalette = SelectPalette(memory_, palette, FALSE);
        RealizePalette(memory_);
    }
    DrawTexts(palette);
    // The palette leaves the DC before colours goes out of scope.
    if (oldPalette != nullptr) SelectPalette(memory_, static_cast<HPALETTE>(oldPalette), FALSE);
    endPosition_ = script_.GetEndPosition(DrawEndPicture());
    return 1;
}

int StaffRoll::MakeOffscreen(int width, int height)
{
    const WindowDC dc(window_);
    if (dc == nullptr) return 0;
    const int caps = GetDeviceCaps(dc, RASTERCAPS);
    if ((caps & RC_BITBLT) == 0 || (caps & RC_BITMAP64) == 0) {
        LogTobrin(kModule, 10);
        return 0;
    }
    bitmap_.Reset(CreateCompatibleBitmap(dc, width, height));
    if (bitmap_ != nullptr) memory_.Reset(CreateCompatibleDC(dc));
    if (memory_ == nullptr) {
        LogTobrin(kModule, 11);
        return 0;
    }
    return 1;
}

void StaffRoll::DrawTexts(HPALETTE palette)
{
    const GdiSelection font(memory_, CreateFontA(25, 15, 0, 0, FW_BOLD, TRUE, FALSE, FALSE,
                                                 SHIFTJIS_CHARSET, 0, 0, 0, 64, "ＭＳ 明朝"));
    SetBkMode(memory_, TRANSPARENT);
    for (const StaffRollText& text : script_.GetTexts()) {
        COLORREF colour = text.colour;
        if (palette != nullptr) colour = PALETTEINDEX(GetNearestPaletteIndex(palette, colour));
        SetTextColor(memory_, colour);
        TextOutA(memory_, text.x, text.y, text.text.c_str(), static_cast<int>(text.text.size()));
    }
}

int StaffRoll::DrawEndPicture()
{
    // -1 tells GetEndPosition that no end picture was drawn, which DrawRoll does not treat as a
    // failure.
    if (script_.GetPicturePathStatus() != StaffRollScript::kUsablePath) return -1;
    // The path is taken from the current folder and starts with its separator.
    const std::string path = "." + script_.GetPicturePath();
    CDib picture;
    int width = 0;
    int height = 0;
    if (!picture.Load(path.c_str()) || !picture.GetSize(&width, &height)) {
        LogTobrin(kModule, 20);
        return -1;
    }
    picture.Draw(memory_, 0, script_.GetPictureTop());
    return height;
}

void StaffRoll::FreeOffscreen()
{
    if (memory_ != nullptr) {
        SelectObject(memory_, oldBitmap_);
    }
    memory_.Reset();
    bitmap_.Reset();
    oldBitmap_ = nullptr;
}

void StaffRoll::Start()
{
    // A second click while the roll moves, or after its end, changes nothing, as the window stays
    // visible until Destroy.
    if (window_ == nullptr || IsWindowVisible(window_)) return;
    ShowWindow(window_, SW_SHOW);
    SetTimer(window_, kTimerId, static_cast<UINT>(script_.GetInterval()), nullptr);
}

void StaffRoll::Destroy()
{
    // The timer and the object pointer go before the window, so messages sent during DestroyWindow
    // find no object. With the members reset, a second call, such as the destructor's, does
    // nothing more.
    if (window_ != nullptr) {
        KillTimer(window_, kTimerId);
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
    }
    FreeOffscreen();
    position_ = 0;
    endPosition_ = 0;
}

void StaffRoll::OnTimer()
{
    position_ = script_.Advance(position_, endPosition_);
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
}

void StaffRoll::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (dc == nullptr) return;
    RECT client = {};
    GetClientRect(window_, &client);
    if (memory_ != nullptr) {
        // With position_ at 50 and a client area 200 high, rows 50 to 249 of the roll are copied.
        BitBlt(dc, client.left, client.top, client.right - client.left, client.bottom - client.top,
               memory_, client.left, client.top + position_, SRCCOPY);
    }
    EndPaint(window_, &paint);
    // The end is tested after the copy, so the last position is still painted before the timer
    // stops. Without a drawn roll both values are 0 and the first paint ends it.
    if (position_ >= endPosition_) KillTimer(window_, kTimerId);
}

LRESULT StaffRoll::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_TIMER:
        if (wParam == kTimerId) OnTimer();
        return 0;
    default: return DefWindowProcA(window_, message, wParam, lParam);
    }
}

LRESULT CALLBACK StaffRoll::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchToObject<StaffRoll>(window, message, wParam, lParam);
}
