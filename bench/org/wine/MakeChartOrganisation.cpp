// Writes the organisation of bench/org/measure.sh into a data folder as the host keeps it: the
// chart benchmarks' 10,000 users, section 100 holding 1,000 of them and 20 child sections.
//   MakeChartOrganisation.exe DATA_FOLDER
#include "bench/org/BenchOrganisation.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeChartOrganisation DATA_FOLDER\n");
        return 2;
    }
    BenchOrganisation::Chart().Write(argv[1]);
    std::printf("%d users, %d sections written\n", BenchOrganisation::kUsers,
                BenchOrganisation::kSections + 1);
    return 0;
}
