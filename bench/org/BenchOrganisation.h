#pragma once
// The organisation of the organisation benchmarks, written to a folder as the host keeps it:
// sections 100..1099 in a tree `width` wide under the root, 10,000 users of levels 1 to 5
// in turn, the first `bigSectionUsers` of them in section `usersSection` (100) and the rest
// spread over the other sections, and the secretary links given as {served user, secretary} pairs.
// Written natively by the benchmarks of the bench build and under Windows by the chart's
// whole-program benchmark (bench/org/wine).

#include <cstdint>
#include <utility>
#include <vector>

struct BenchOrganisation {
    static const int kSections = 1000;
    static const int kUsers = 10000;
    static const int32_t kBigSection = 100;
    // The chart's viewer: level 3, outside section 100, secretary of two of its users.
    static constexpr int32_t kChartViewer = 10000 + 1000 + 2;

    int bigSectionUsers = 500;
    // The section the first bigSectionUsers users belong to (the root, 10, puts them beside
    // its sections).
    int32_t usersSection = kBigSection;
    int width = 10;
    std::vector<std::pair<int32_t, int32_t>> links;

    // The level of user id as written.
    static int32_t LevelOf(int32_t user) { return 1 + (user - 10000) % 5; }
    // The organisation chart's: section 100 of 1,000 users and 20 child sections, two of its
    // users served by kChartViewer.
    static BenchOrganisation Chart();
    void Write(const char* folder) const;
};
