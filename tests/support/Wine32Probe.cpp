// The i686 build's first program under Wine (scripts/i686-tests.sh): it ends with 0 only when it
// ran as a 32-bit program, which a machine that cannot run one never gets to.
#include <cstdio>

int main()
{
    std::printf("a %u-bit program ran\n", static_cast<unsigned>(sizeof(void*) * 8));
    return sizeof(void*) == 4 ? 0 : 1;
}
