/*
 * Centres a window on another one, reading both rectangles in screen coordinates and leaving the
 * arithmetic to CentredPlace. The two entry points differ only in the area that bounds the result.
 * If a rectangle or the work area cannot be read, the window stays where it is.
 */
#include "plugins/shared/dialogs/DialogCenterer.h"

#include "plugins/shared/dialogs/CentredPlace.h"

namespace DialogCenterer {

namespace {

CentredPlace::Box BoxOf(const RECT& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

void MoveCentred(HWND window, HWND reference, const CentredPlace::Box& area)
{
    RECT own = {};
    RECT on = {};
    if (!GetWindowRect(window, &own)) return;
    if (!GetWindowRect(reference, &on)) return;
    const CentredPlace::Box place = CentredPlace::Centre(BoxOf(own), BoxOf(on), area);
    MoveWindow(window, place.left, place.top, place.right - place.left, place.bottom - place.top,
               TRUE);
}

}  // namespace

void CenterInWorkArea(HWND window, HWND reference)
{
    RECT work = {};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return;
    MoveCentred(window, reference, BoxOf(work));
}

void CenterDialogOnOwner(HWND dialog, HWND owner)
{
    // SM_CYFULLSCREEN is the client height of a full-screen window, so the caption height is added
    // back.
    const CentredPlace::Box screen = {
        0, 0, GetSystemMetrics(SM_CXFULLSCREEN),
        GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION)};
    MoveCentred(dialog, owner, screen);
}

}  // namespace DialogCenterer
