#include "plugins/activity/window/LabelDialogs.h"

#include <commdlg.h>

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

int SystemLabelDialogs::ChooseLabelFont(HWND owner, LOGFONTA* font, COLORREF* colour)
{
    LOGFONTA chosen = *font;
    CHOOSEFONTA choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = owner;
    choose.lpLogFont = &chosen;
    choose.rgbColors = *colour;
    choose.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_NOVECTORFONTS;
    if (chosen.lfFaceName[0] != '\0') choose.Flags |= CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontA(&choose)) return 0;
    *font = chosen;
    *colour = choose.rgbColors;
    return 1;
}
