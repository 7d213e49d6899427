#include "PageTestSupport.h"
#include "plugins/assistant/pages/PageBody.h"
#include "plugins/assistant/pages/PageFile.h"
#include "plugins/assistant/pages/Wendle_Html.h"

#include <cstddef>
#include <cstdint>

// Reader, layout and drawing of any page with the fixed measurer: nothing may read outside
// the tree or the input, and every size must stay an int.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FakeMeasurer measurer;
    Wendle_Html page("HELP\\X\\PAGE.HTML", &measurer);
    PageReader reader(data, size);
    page.Parse(reader);
    int width = size > 0 ? 40 + data[0] * 4 : 640;
    int height = 480;
    page.GetPageSize(&width, &height);
    RecordingCanvas canvas;
    page.Draw(canvas);
    PageRect band = {0, 0, 640, 480};
    page.DrawScrolled(canvas, 0, height / 2, band);
    return 0;
}
