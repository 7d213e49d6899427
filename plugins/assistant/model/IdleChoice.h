#pragma once

#include <cstdint>

// The clock the idle choice is seeded from: calendar time in seconds.
class IdleClock {
public:
    virtual ~IdleClock() = default;
    virtual int64_t Seconds() = 0;
};

// The pseudo-random generator of the idle choice: seeded, then drawn from.
class IdleGenerator {
public:
    virtual ~IdleGenerator() = default;
    virtual void Seed(uint32_t seed) = 0;
    // A value of 0 to 32767.
    virtual int Next() = 0;
};

// The linear congruential generator x = x * 214013 + 2531011, giving (x >> 16) & 0x7FFF.
class CongruentialGenerator : public IdleGenerator {
public:
    void Seed(uint32_t seed) override { state_ = seed; }
    int Next() override;

private:
    uint32_t state_ = 1;
};

// Which idle pattern plays: each choice seeds the generator from the clock, so choices made
// within one second agree. The choice is kept, one for the whole process, and every animation
// plays it until its idle pattern ends and a new one is chosen.
class IdleChoice {
public:
    IdleChoice(IdleClock& clock, IdleGenerator& generator) : clock_(clock), generator_(generator) {}

    // The process's choice, on the system clock and the congruential generator.
    static IdleChoice& Shared();

    // Chooses among idleCount patterns (at least 1) and keeps the choice.
    int Choose(int idleCount);
    // The choice kept, or -1 before the first.
    int Current() const { return current_; }

private:
    IdleClock& clock_;
    IdleGenerator& generator_;
    int current_ = -1;
};
