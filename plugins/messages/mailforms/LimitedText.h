#pragma once

#include <cstddef>
#include <string>

// The cut of the texts put into the mail dialogs' edits: at most 30000 bytes (the complaint
// dialog 32767), never splitting a double-byte character.
const size_t kMailTextLimit = 30000;
const size_t kComplaintTextLimit = 32767;

// How many bytes of a text of length bytes the edit keeps under limit: all of them when they
// fit; else limit when a double-byte character begins at byte limit (the cut falls between two
// characters), otherwise the whole characters of the first limit - 1 bytes. So 40000 ASCII
// bytes keep 29999 under 30000.
size_t LimitedTextLength(const char* text, size_t length, size_t limit);

// Cuts text to LimitedTextLength; true when it was cut.
bool LimitText(std::string* text, size_t limit);

// The view dialogs' cut: a text longer than limit is cut to fit limit less the notice's
// length and the notice is appended, so that the text shown ends with it; true when cut.
bool LimitTextWithNotice(std::string* text, size_t limit, const std::string& notice);
