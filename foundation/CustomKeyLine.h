#pragma once

#include <cstddef>
#include <string>

// The first line of "CustomKey.txt", which moves the whole settings tree under an extra
// sub-path of the registry.

// The longest line that can name a key.
const size_t kMaxCustomKeyLine = 1024;

// Cuts text before its first line end, "\r\n" or "\n"; a text without one is kept whole.
void ReadCustomKeyLine(std::string& text);

// 1 when the line can name a key: at most kMaxCustomKeyLine bytes and no control byte (a
// carriage return that ends no line is one).
int IsUsableCustomKeyLine(const std::string& line);
