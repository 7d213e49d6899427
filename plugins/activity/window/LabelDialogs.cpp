#include "plugins/activity/window/LabelDialogs.h"

#include <commdlg.h>

#include "foundation/GdiOwners.h"

int SystemLabelDialogs::ChooseColour(HWND owner, COLORREF* colour, COLORREF* customColours)
{
    CHOOSECOLORA choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = owner;
    choose.rgbResult = *colour;
    choose.lpCustColors = customColours;
    choose.Flags = CC_RGBINIT;
    if (!ChooseColorA(&choose)) return 0;
    *colour = choose.rgbResult;
    return 1;
}

namespace {

// The font dialog's list of faces.
const int kFaceList = 0x470;

// The face a font draws with: a label's font names a face the system stands another in for
// (the default GUI font's "MS Shell Dlg"), which the dialog's list does not hold, so that it
// opened on its first face, a vertical one, at that face's first size.
void TakeDrawnFace(LOGFONTA* font)
{
    const WindowDC screen(nullptr);
    const GdiFont made(CreateFontIndirectA(font));
    if (screen == nullptr || made == nullptr) return;
    const SelectedObject selected(screen, made);
    char face[LF_FACESIZE] = "";
    if (GetTextFaceA(screen, sizeof face, face) > 0) lstrcpynA(font->lfFaceName, face, LF_FACESIZE);
}

// A label's text runs across: the vertical faces ("@" before the name) leave the list. The
// face chosen stays chosen.
UINT_PTR CALLBACK LeaveOutVerticalFaces(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG) return 0;
    const HWND list = GetDlgItem(dialog, kFaceList);
    char chosen[LF_FACESIZE] = "";
    GetWindowTextA(list, chosen, sizeof chosen);
    for (int item = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0)) - 1; item >= 0;
         --item) {
        char face[LF_FACESIZE + 1] = "";
        if (SendMessageA(list, CB_GETLBTEXTLEN, item, 0) > LF_FACESIZE) continue;
        SendMessageA(list, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(face));
        if (face[0] == '@') SendMessageA(list, CB_DELETESTRING, item, 0);
    }
    const LRESULT kept = SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(chosen));
    if (kept != CB_ERR) SendMessageA(list, CB_SETCURSEL, kept, 0);
    return 0;
}

}  // namespace

int SystemLabelDialogs::ChooseLabelFont(HWND owner, LOGFONTA* font, COLORREF* colour)
{
    LOGFONTA chosen = *font;
    TakeDrawnFace(&chosen);
    CHOOSEFONTA choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = owner;
    choose.lpLogFont = &chosen;
    choose.rgbColors = *colour;
    choose.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_NOVECTORFONTS | CF_ENABLEHOOK;
    choose.lpfnHook = LeaveOutVerticalFaces;
    if (chosen.lfFaceName[0] != '\0') choose.Flags |= CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontA(&choose)) return 0;
    *font = chosen;
    *colour = choose.rgbColors;
    return 1;
}
