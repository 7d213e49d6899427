// The schedule's cursors and its header mark are in the plug-in's resources, and the time ruler
// sets the cursor of its part and of the drag in progress.
#include "foundation/GdiOwners.h"
#include "plugins/schedule/window/DravikResources.h"
#include "plugins/schedule/window/RulerCursors.h"
#include "plugins/schedule/window/TimeRulerPainter.h"

#include <gtest/gtest.h>

namespace {

// LoadCursorA returns a shared handle, so loading the same id twice yields equal handles. The
// tests rely on that to compare cursors, and such a handle must not be destroyed.
HCURSOR Cursor(int id)
{
    return LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
}

TEST(RulerCursors, EachPartAndDragHasItsCursor)
{
    const RulerCursors cursors(GetModuleHandleA(nullptr));
    const int strip = TimeRulerPainter::kStripWidth;
    // The x equal to kStripWidth still belongs to the strip; zooming starts one pixel further
    // right. A drag in progress outranks the position: at strip + 1 a scroll drag keeps its own
    // cursor, and so does a zoom drag at 0.
    const struct {
        int x;
        RulerCursors::Drag drag;
        int id;
    } cases[] = {
        {0, RulerCursors::kNone, IDCUR_DRAVIK_SCROLL},
        {strip, RulerCursors::kNone, IDCUR_DRAVIK_SCROLL},
        {strip + 1, RulerCursors::kNone, IDCUR_DRAVIK_ZOOM},
        {strip + 1, RulerCursors::kScrolling, IDCUR_DRAVIK_SCROLLING},
        {0, RulerCursors::kZooming, IDCUR_DRAVIK_ZOOMING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A missing resource could otherwise compare null with null below and pass.
        ASSERT_NE(Cursor(c.id), nullptr);
        EXPECT_EQ(cursors.At(c.x, c.drag), Cursor(c.id));
        cursors.Set(c.x, c.drag);
        EXPECT_EQ(GetCursor(), Cursor(c.id));
    }
}

TEST(ScheduleResources, TheAreaAndHeaderCursorsAndTheHeaderMarkLoad)
{
    for (int id : {IDCUR_DRAVIK_EDGE_DRAG, IDCUR_DRAVIK_EDGE, IDCUR_DRAVIK_BOUNDARY,
                   IDCUR_DRAVIK_RESIZE, IDCUR_DRAVIK_MOVE, IDCUR_DRAVIK_MOVING}) {
        SCOPED_TRACE(id);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(Cursor(id), &info));
        // GetIconInfo creates bitmaps that the caller has to delete, hence the owners.
        const GdiBitmap mask(info.hbmMask);
        const GdiBitmap colour(info.hbmColor);
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(info.xHotspot, 15u);
        EXPECT_EQ(info.yHotspot, 15u);
    }
    HICON mark = static_cast<HICON>(LoadImageA(
        GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_DRAVIK_HEADER), IMAGE_ICON, 64, 64, 0));
    ASSERT_NE(mark, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(mark, &info));
    const GdiBitmap mask(info.hbmMask);
    const GdiBitmap colour(info.hbmColor);
    BITMAP picture = {};
    // A monochrome icon has no colour bitmap, and its mask is twice the icon's height, so only the
    // width is compared.
    GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof picture, &picture);
    EXPECT_EQ(picture.bmWidth, 64);
    // Loaded without LR_SHARED, this handle is the caller's to destroy, unlike the cursors.
    DestroyIcon(mark);
}

}  // namespace
