#pragma once

#include <string>

// The PC the program runs on, among the PCs that may run it from one shared program folder.
namespace ThisPc {

// The computer's name; empty when the system gives none.
std::string Name();

}  // namespace ThisPc
