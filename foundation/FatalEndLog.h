#pragma once

// Leaves a line in the program's log ("Log.txt") when the process is about to end without its
// own close: an exception nobody handled on any thread (a fault in a timer's or a worker's
// code included), std::terminate (an uncaught C++ exception) and abort. The process then ends
// as it would have. Installed once, first thing in WinMain.
namespace FatalEndLog {

void Install();

}  // namespace FatalEndLog
