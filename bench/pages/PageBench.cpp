// Help pages, natively with the fixed measurer: reading and laying out a 100 KB page, and
// decoding pictures of growing size in both formats.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "PageTestSupport.h"
#include "bench/pages/BenchPage.h"
#include "plugins/assistant/pages/ImageData.h"
#include "plugins/assistant/pages/Wendle_Html.h"

namespace {

// Writing the page stays outside the timed loop. Each iteration makes its own measurer and page
// object, so no parsed page or measurer state carries over from the last one.
void BM_ReadAndLayOutPage(benchmark::State& state)
{
    std::string path = WriteBenchPage("pages-bench");
    // The reader takes "\" paths on every platform.
    std::string pagePath = "pages-bench\\PAGE.HTML";
    int pageHeight = 0;
    for (auto _ : state) {
        FakeMeasurer measurer;
        Wendle_Html page(pagePath.c_str(), &measurer);
        page.Load();
        // These go in as the view's size and come back as the page's, so they are set again for
        // each pass.
        int width = 640;
        int height = 480;
        page.GetPageSize(&width, &height);
        pageHeight = height;
        benchmark::DoNotOptimize(page.GetRoot());
    }
    state.counters["page_height"] = pageHeight;
}
BENCHMARK(BM_ReadAndLayOutPage)->Unit(benchmark::kMillisecond);

// Loads once before timing, so that only GetPageSize is measured, at the widths 640 and 320. The
// page is given the measurer's address; declared first, the measurer is destroyed after it.
void BM_LayOutReadPage(benchmark::State& state)
{
    WriteBenchPage("pages-bench");
    FakeMeasurer measurer;
    Wendle_Html page("pages-bench\\PAGE.HTML", &measurer);
    page.Load();
    for (auto _ : state) {
        int width = static_cast<int>(state.range(0));
        int height = 480;
        page.GetPageSize(&width, &height);
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_LayOutReadPage)->Arg(640)->Arg(320)->Unit(benchmark::kMillisecond);

// The flag picks the file format and Reader the decoder, and nothing here checks that they agree:
// each caller must pair them. Height is three quarters of the width, so 256 gives 256 x 192.
template <class Reader>
void DecodeBench(benchmark::State& state, bool runLength)
{
    int width = static_cast<int>(state.range(0));
    int height = width * 3 / 4;
    std::vector<unsigned char> file =
        runLength ? MakePcf(width, height, 8) : MakeBmp(width, height, 8);
    Reader reader;
    for (auto _ : state) {
        int ok = reader.Decode(file.data(), file.size());
        benchmark::DoNotOptimize(ok);
    }
    // Throughput counts one byte per pixel, not the file's length, so both formats are rated on
    // the same output: 256 x 192 is 49,152 bytes a pass. The file's length is reported separately.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(width) * height);
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

void BM_DecodeBmp8(benchmark::State& state)
{
    DecodeBench<Ostra_DIBData>(state, false);
}
BENCHMARK(BM_DecodeBmp8)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->Arg(4096)
    ->Unit(benchmark::kMicrosecond);

void BM_DecodePcf8(benchmark::State& state)
{
    DecodeBench<Ostra_PCFData>(state, true);
}
BENCHMARK(BM_DecodePcf8)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->Arg(4096)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
