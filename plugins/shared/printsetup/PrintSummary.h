#pragma once

#include "plugins/shared/printsetup/PrintGeometry.h"

#include <string>

// The print dialog's summary: the error line, the pages, paper, orientation and margins, and
// the item count unless it is -1.
struct PrintSummary {
    enum Error { kNone = 0, kNoPrinterInfo = 1, kNothingToPrint = 2, kAreaTooSmall = 3 };
    int error = kNone;
    int pageCount = 0;
    const char* paperName = "";
    int orientation = 1;  // 1 portrait, else landscape
    PrintMargins margins;
    int itemCount = -1;

    std::string Text() const;
};
