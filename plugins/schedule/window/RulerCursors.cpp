/*
 * Loads the ruler's cursors once and picks one by drag and position; resource cursors are shared
 * and need no destroying.
 */
#include "plugins/schedule/window/RulerCursors.h"

#include "plugins/schedule/window/DravikResources.h"
#include "plugins/schedule/window/TimeRulerPainter.h"

namespace {

HCURSOR Load(HINSTANCE instance, int id)
{
    return LoadCursorA(instance, MAKEINTRESOURCEA(id));
}

}  // namespace

RulerCursors::RulerCursors(HINSTANCE instance)
    : zoom_(Load(instance, IDCUR_DRAVIK_ZOOM)),
      scroll_(Load(instance, IDCUR_DRAVIK_SCROLL)),
      zooming_(Load(instance, IDCUR_DRAVIK_ZOOMING)),
      scrolling_(Load(instance, IDCUR_DRAVIK_SCROLLING))
{
}

HCURSOR RulerCursors::At(int x, Drag drag) const
{
    // A running drag decides before the position does, so its cursor stays when the pointer
    // crosses the strip's edge.
    if (drag == kScrolling) return scrolling_;
    if (drag == kZooming) return zooming_;
    return x <= TimeRulerPainter::kStripWidth ? scroll_ : zoom_;
}
