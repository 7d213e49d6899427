#pragma once

#include <initializer_list>

#include "plugins/messages/mailtransport/ByteBuffer.h"

// A sample input that the whole-process comparison also needs, written when the benchmark is
// run with its option and a file name.
struct BenchSample {
    const char* option;
    const ByteBuffer& (*make)();
};

// The main of a benchmark with such samples: "OPTION FILE" writes that sample and ends;
// anything else runs the benchmarks.
int RunBenchmarksOrWriteSample(int argc, char** argv, std::initializer_list<BenchSample> samples);
