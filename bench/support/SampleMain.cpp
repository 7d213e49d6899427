#include "bench/support/SampleMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

int RunBenchmarksOrWriteSample(int argc, char** argv, const ByteBuffer& (*sample)())
{
    if (argc == 3 && std::strcmp(argv[1], "--write-sample") == 0) {
        const ByteBuffer& bytes = sample();
        FILE* file = std::fopen(argv[2], "wb");
        bool written = file != nullptr && std::fwrite(bytes.GetData(), 1, bytes.GetLength(),
                                                      file) == bytes.GetLength();
        written = file != nullptr && std::fclose(file) == 0 && written;
        return written ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
