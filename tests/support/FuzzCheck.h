#pragma once
// For the fuzz targets' checks of what must hold for any input: the run stops with the check
// that failed, which libFuzzer then reports with the input.

#include <cstdio>
#include <cstdlib>

#define Check(holds)                                             \
    do {                                                         \
        if (!(holds)) {                                          \
            std::fprintf(stderr, "does not hold: %s\n", #holds); \
            std::abort();                                        \
        }                                                        \
    } while (false)
