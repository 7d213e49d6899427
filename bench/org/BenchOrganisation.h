#pragma once
// The organisation of the organisation benchmarks, written to a folder as the host keeps it:
// sections 100..1099 in a tree `width` wide under the root, 10,000 users of levels 1 to 5
// in turn, the first `bigSectionUsers` of them in section 100 and the rest spread over the
// other sections, and the secretary links given as {served user, secretary} pairs.

#include <cstdint>
#include <utility>
#include <vector>

struct BenchOrganisation {
    static const int kSections = 1000;
    static const int kUsers = 10000;
    static const int32_t kBigSection = 100;

    int bigSectionUsers = 500;
    int width = 10;
    std::vector<std::pair<int32_t, int32_t>> links;

    // The level of user id as written.
    static int32_t LevelOf(int32_t user) { return 1 + (user - 10000) % 5; }
    void Write(const char* folder) const;
};
