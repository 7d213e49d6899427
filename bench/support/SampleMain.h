#pragma once

#include "plugins/messages/mailtransport/ByteBuffer.h"

// The main of a benchmark whose sample input the whole-process comparison also needs:
// "--write-sample FILE" writes the sample and ends; anything else runs the benchmarks.
int RunBenchmarksOrWriteSample(int argc, char** argv, const ByteBuffer& (*sample)());
