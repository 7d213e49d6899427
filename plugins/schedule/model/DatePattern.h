#pragma once

#include <cstddef>

// The host's date pattern as the schedule keeps it: at most 100 characters.
namespace DatePattern {

const size_t kMaxLength = 100;
const size_t kSize = kMaxLength + 1;

// Copies pattern into out (kSize bytes) when it has at most 100 characters and returns 1; a
// longer or missing pattern is refused (0) and out is left as it was. The copy never ends
// inside a double-byte character.
int Copy(const char* pattern, char* out);

}  // namespace DatePattern
