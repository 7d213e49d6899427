#pragma once

#include "plugins/schedule/model/AppointmentRecord.h"

#include <cstdint>
#include <string>

// The text of the appointment area's hover tip over a box: its period (the result's, then the
// plan's, for a result box), the writer line and at most 120 bytes of its text. Dates are
// written with the host's date pattern and era base.
namespace HoverTip {

struct Box {
    const AppointmentRecord* record;
    int isResult;
    int ownColumn;
    // WriterNames::TipLine of the record's writer.
    std::string writerLine;
};

std::string Text(const Box& box, const char* datePattern, int eraBase, int32_t now);
// The date and " %H:%M" of a time, as the drag tips show a dragged frame's start and end.
std::string DateTime(int32_t time, const char* datePattern, int eraBase);

}  // namespace HoverTip
