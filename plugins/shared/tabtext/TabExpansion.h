#pragma once

#include <string>

// Text with its TAB characters expanded to fixed tab stops, counted in bytes from the start of
// the text; the second byte of a double-byte character is never taken for a TAB.
namespace TabExpansion {

// The most bytes ever handed to the drawing call.
const int kDrawLimit = 30000;

// The number of TABs among the first length bytes (length -1: up to the NUL).
int CountTabs(const char* text, int length);
// The first length bytes with each TAB replaced by fill up to the next multiple of tabWidth
// (at least one). A lead byte that ends the text is copied alone: its pair lies outside.
std::string Expand(const char* text, int length, int tabWidth, char fill);

}  // namespace TabExpansion
