#pragma once

#include <windows.h>

#include "plugins/shared/printsetup/PrintSetup.h"
#include "plugins/shared/printsetup/RowPages.h"

class MessageRows;

// The message list's printer: the shared print set-up on the messages plug-in's registry key
// ("...\Quelm\Printer") with the set-up's own dialogs, whose Prepare counts the rows and pages
// that the list's font on paper, the lines per row and the print area leave room for.
class ListPrinter : public PrintSetup {
public:
    // A row: its first line of the text height + 2, its text area of lines x text height + 1.
    static const int kRowPadding = 3;

    // Keeps the module, the message window (the dialogs' owner; its parent's timers are held
    // while they are open), the rows and the lines a row has. 1 when a default printer with
    // readable settings exists, else 0.
    // textHeight: the list's font height on the screen, at which its rows print.
    int Init(HINSTANCE instance, HWND owner, const MessageRows* rows, int linesPerRow,
             int textHeight);
    // 1 when printing can go on; else 0 with the error of PrintSummary and no pages.
    int Prepare() override;

    const RowPages& Pages() const { return pages_; }

private:
    const MessageRows* rows_ = nullptr;
    int lines_ = 1;
    RowPages pages_;
};
