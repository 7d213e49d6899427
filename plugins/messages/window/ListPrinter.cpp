/*
 * Prepares the shared printer base for the message list and passes it the list's row count;
 * Prepare works with the rows and lines that Init has kept, so Init comes first.
 */
#include "plugins/messages/window/ListPrinter.h"

#include "plugins/messages/view/MessageRows.h"

int ListPrinter::Init(HINSTANCE instance, HWND owner, const MessageRows* rows, int linesPerRow,
                      int textHeight)
{
    LOGFONTA font = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = textHeight;
    SetScreenFont(font);
    SetModule(kMessages, instance, owner);
    SetTimerHost(owner != nullptr ? GetParent(owner) : nullptr);
    rows_ = rows;
    lines_ = linesPerRow;
    return CheckPrinter();
}

// The rows are measured in the list's font scaled to the page (SetScreenFont).
int ListPrinter::Prepare()
{
    // Without a rows object the base gets a count of 0.
    return PrepareRows(lines_, kRowPadding, rows_ != nullptr ? rows_->Count() : 0, &pages_);
}
