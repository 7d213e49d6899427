#pragma once
// How a row of the organisation chart is drawn and what a press of the left button on it does,
// by its kind, its entry, the viewer's rights and secretaries, and the chart's mode (1 normal,
// 2 edit). Colours are COLORREF values, 0x00BBGGRR.

#include <cstdint>

#include "plugins/orgadmin/model/ChartItem.h"

enum class RowPicture { kNone, kUser, kOpenSection, kSection };

struct RowLook {
    int bold = 0;
    uint32_t colour = 0;
    RowPicture picture = RowPicture::kNone;
};

enum class RowPress {
    kNothing,   // an unbound row, or a user the viewer may not see in normal mode
    kCapture,   // the row is held until the button comes up over it: a click
    kEditMenu,  // edit mode: the edit menu opens at the point
};

class ChartRowLook {
public:
    static const int kNormalMode = 1;
    static const int kEditMode = 2;
    static const uint32_t kBlue = 0xFF0000;
    static const uint32_t kBlack = 0x000000;
    static const uint32_t kHidden =
        0x646464;  // a user the viewer may not see; the edit mode's strip
    static const uint32_t kSecretary = 0x008000;
    static const uint32_t kSecretaryHidden = 0x808000;

    static RowLook LookOf(const ChartItem& item, int editFlag);
    static RowPress PressOf(const ChartItem& item, int editFlag);
    // The right button: the edit menu in edit mode, else the favourites menu; nothing for an
    // unbound row, the strip's own rows 20 and 30, and the lists 31 to 33.
    static int HasMenu(const ChartItem& item);
    // The colour of a user's or a section's name by the viewer's rights and secretaries.
    static uint32_t RightsColour(const ChartItem& item);
};
