#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Board file texts for the board's tests, fuzz seeds and benchmark, as the reader hands them
// over once the bytes are turned back.

// The text of a board file of those sections (0 to 5), each line ended by CR LF and the
// sections separated by "\" lines.
std::string BoardText(const std::vector<std::vector<std::string>>& sections);

// A board of topics x subjects x questions keys: every topic has subjects 1 to subjects, and
// subject s of a topic questions (s - 1) * questions + 1 onwards, each key with a page name
// of pageLength characters.
std::string GeneratedBoard(int topics, int subjects, int questions, size_t pageLength);
