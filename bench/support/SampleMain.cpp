/*
 * Writes one named sample to a file when the arguments ask for it, and otherwise hands the command
 * line to the benchmark library.
 */
#include "bench/support/SampleMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

int WriteSample(const ByteBuffer& bytes, const char* path)
{
    FILE* file = std::fopen(path, "wb");
    bool written = file != nullptr &&
                   std::fwrite(bytes.GetData(), 1, bytes.GetLength(), file) == bytes.GetLength();
    // fclose stands before written, so the file is closed even after a short write, and a failed
    // close counts as failure.
    written = file != nullptr && std::fclose(file) == 0 && written;
    return written ? 0 : 1;
}

}  // namespace

int RunBenchmarksOrWriteSample(int argc, char** argv, std::initializer_list<BenchSample> samples)
{
    for (const BenchSample& sample : samples) {
        if (argc == 3 && std::strcmp(argv[1], sample.option) == 0)
            return WriteSample(sample.make(), argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
