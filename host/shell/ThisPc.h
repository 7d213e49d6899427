#pragma once

#include "host/shell/PcEntries.h"

#include <string>

// The PC and session the program runs in, among those that may run it from one shared program
// folder.
namespace ThisPc {

// The computer's name; empty when the system gives none.
std::string Name();

// This session: the computer's name, the Windows session's number (0 when the system gives
// none) and the Windows user's name (empty likewise). Sessions of one computer name (a
// terminal server's, PCs cloned from one image) differ in the number or the user.
PcEntries::Session Session();

}  // namespace ThisPc
