// Help pages under Wine with real fonts: reading and laying out the 100 KB benchmark page on
// a screen device context, with the measurer that keeps its fonts and with one that makes a
// font per character, and rendering it into an offscreen bitmap. Run by hand:
//   tools/wine-run.sh build/win64/bench/pages/wine/PageWineBench.exe [rounds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/pages/BenchPage.h"
#include "bench/support/WineClock.h"
#include "foundation/GdiOwners.h"
#include "plugins/assistant/pages/GdiPageCanvas.h"
#include "plugins/assistant/pages/GdiTextMeasurer.h"
#include "plugins/assistant/pages/Wendle_Html.h"

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? atoi(argv[1]) : 5;
    WriteBenchPage("pages-bench");
    char full[MAX_PATH];
    GetFullPathNameA("pages-bench\\PAGE.HTML", sizeof(full), full, nullptr);
    const WindowDC screen(nullptr);
    for (int cache = 1; cache >= 0; --cache) {
        std::vector<double> times;
        int fonts = 0;
        int width = 0;
        int height = 0;
        for (int round = 0; round < rounds; ++round) {
            double start = NowSeconds();
            GdiTextMeasurer measurer(screen, cache);
            Wendle_Html page(full, &measurer);
            page.Load();
            width = 640;
            height = 480;
            page.GetPageSize(&width, &height);
            times.push_back(NowSeconds() - start);
            fonts = measurer.GetFontsMade();
        }
        printf("read and lay out, %s: %.1f ms (median of %d), %d fonts made, page %d x %d\n",
               cache ? "fonts kept" : "a font per character", Median(times) * 1000, rounds, fonts,
               width, height);
    }
    GdiTextMeasurer measurer(screen, 1);
    Wendle_Html page(full, &measurer);
    page.Load();
    int width = 640;
    int height = 480;
    page.GetPageSize(&width, &height);
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        double start = NowSeconds();
        {
            const MemoryDC memory(screen);
            const GdiBitmap bitmap(CreateCompatibleBitmap(screen, width, height));
            const SelectedObject selected(memory, bitmap);
            GdiPageCanvas canvas(memory, nullptr);
            page.Draw(canvas);
        }
        times.push_back(NowSeconds() - start);
    }
    printf("draw into a %d x %d bitmap: %.1f ms (median of %d)\n", width, height,
           Median(times) * 1000, rounds);
    return 0;
}
