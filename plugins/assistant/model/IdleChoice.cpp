/*
 * Picks an idle pattern by drawing one number from a generator freshly seeded with the clock's
 * seconds, and keeps the pick for later readers.
 */
#include "plugins/assistant/model/IdleChoice.h"

#include <ctime>

namespace {

class IdleSystemClock : public IdleClock {
public:
    int64_t Seconds() override { return static_cast<int64_t>(time(nullptr)); }
};

}  // namespace

int CongruentialGenerator::Next()
{
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
}

IdleChoice& IdleChoice::Shared()
{
    static IdleSystemClock clock;
    static CongruentialGenerator generator;
    static IdleChoice choice(clock, generator);
    return choice;
}

int IdleChoice::Choose(int idleCount)
{
    generator_.Seed(static_cast<uint32_t>(clock_.Seconds()));
    const int value = generator_.Next();
    // Seed 1 draws 41, which among 3 patterns gives 2; a count of 0 gives 0 instead of dividing by
    // it.
    current_ = idleCount > 0 ? value % idleCount : 0;
    return current_;
}
