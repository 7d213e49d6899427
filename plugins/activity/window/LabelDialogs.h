#pragma once

#include <windows.h>

// The common dialogs of a desktop label, behind an interface that a test can answer.
class LabelDialogs {
public:
    virtual ~LabelDialogs() = default;
    // The colour dialog, owned by owner, starting at *colour, with the custom colours that all
    // labels share (16). 1 and *colour on OK; 0 and nothing changed on Cancel.
    virtual int ChooseColour(HWND owner, COLORREF* colour, COLORREF* customColours) = 0;
    // The font dialog of screen fonts with effects, owned by owner, starting at the face *font
    // draws with, its size and the text colour *colour, and offering no vertical face. 1 and
    // both on OK; 0 and nothing on Cancel.
    virtual int ChooseLabelFont(HWND owner, LOGFONTA* font, COLORREF* colour) = 0;
};

// The system's ChooseColor and ChooseFont.
class SystemLabelDialogs : public LabelDialogs {
public:
    int ChooseColour(HWND owner, COLORREF* colour, COLORREF* customColours) override;
    int ChooseLabelFont(HWND owner, LOGFONTA* font, COLORREF* colour) override;
};
