/*
 * Wraps malloc and free with an optional limit on one block: at limit 1000, a request for 1001
 * bytes gets null; 0 means no limit.
 */
#include "plugins/messages/mailtransport/MailMemory.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<size_t> g_blockLimit{0};
}

void* MailMemory::Allocate(size_t size)
{
    size_t limit = g_blockLimit.load(std::memory_order_relaxed);
    if (limit != 0 && size > limit) return nullptr;
    return std::malloc(size);
}

void MailMemory::Free(void* block)
{
    std::free(block);
}

void MailMemory::SetBlockLimit(size_t limit)
{
    g_blockLimit.store(limit, std::memory_order_relaxed);
}
