/*
 * Keeps two brushes and a text colour for one device context between Begin and End, and remembers
 * what is selected so that a repeated choice costs no GDI call.
 */
#include "plugins/activity/window/RowDrawContext.h"

namespace {

// A COLORREF is 0x00BBGGRR: 0x80FFFF is full red and green with half blue.
const COLORREF kPaleYellowColour = 0x80FFFF;
const COLORREF kWhiteColour = 0xFFFFFF;
const COLORREF kTextColours[] = {0x000000, 0x0000FF, 0x008000};

}  // namespace

void RowDrawContext::Begin(HDC dc)
{
    // A second Begin first restores the earlier device context.
    End();
    dc_ = dc;
    paleYellow_.Reset(CreateSolidBrush(kPaleYellowColour));
    white_.Reset(CreateSolidBrush(kWhiteColour));
    oldBrush_ = SelectObject(dc_, white_);
    brush_ = kWhite;
    oldText_ = SetTextColor(dc_, kTextColours[kBlack]);
    text_ = kBlack;
}

void RowDrawContext::SelectBrush(int index)
{
    const int brush = index == kPaleYellow ? kPaleYellow : kWhite;
    if (dc_ == nullptr || brush == brush_) return;
    SelectObject(dc_, brush == kPaleYellow ? paleYellow_.Get() : white_.Get());
    brush_ = brush;
}

void RowDrawContext::SetTextColourIndex(int index)
{
    const int colour = index == kDue || index == kRunning ? index : kBlack;
    if (dc_ == nullptr || colour == text_) return;
    SetTextColor(dc_, kTextColours[colour]);
    text_ = colour;
}

void RowDrawContext::End()
{
    if (dc_ == nullptr) return;
    // A brush must be out of the device context before it is deleted.
    SelectObject(dc_, oldBrush_);
    SetTextColor(dc_, oldText_);
    paleYellow_.Reset();
    white_.Reset();
    dc_ = nullptr;
}
