#pragma once

#include <cstddef>

// Blocks of the mail library's byte buffers and codecs come from here, so that a test can
// make a large allocation fail as it does on a machine short of memory.
namespace MailMemory {

// A block from the C heap, or null.
void* Allocate(size_t size);
void Free(void* block);
// From now on a block larger than limit is refused; 0 lifts the limit. For tests.
void SetBlockLimit(size_t limit);

}  // namespace MailMemory
