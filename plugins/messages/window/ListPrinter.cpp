#include "plugins/messages/window/ListPrinter.h"

#include "plugins/messages/view/MessageRows.h"

int ListPrinter::Init(HINSTANCE instance, HWND owner, const MessageRows* rows, int linesPerRow)
{
    SetModule(kMessages, instance, owner);
    SetTimerHost(owner != nullptr ? GetParent(owner) : nullptr);
    rows_ = rows;
    lines_ = linesPerRow;
    return CheckPrinter();
}

// The rows are measured with the printer's own default font.
int ListPrinter::Prepare()
{
    return PrepareRows(lines_, kRowPadding, rows_ != nullptr ? rows_->Count() : 0, &pages_);
}
