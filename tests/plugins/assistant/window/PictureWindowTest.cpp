// The assistant's pictures and hot spots drawn under Wine: cells and parts clipped to the
// picture, and the hover frame's rings with the capture it holds while the mouse is on a spot.
#include "foundation/GdiOwners.h"
#include "plugins/assistant/window/CDib.h"
#include "plugins/assistant/window/DrawFrame.h"

#include "plugins/assistant/window/AssistantHarness.h"
#include "plugins/assistant/pages/PageTestSupport.h"
#include "support/DcPixels.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <vector>

using namespace AssistantHarness;

namespace {

const COLORREF kRed = RGB(255, 0, 0);

// A memory picture of 200 x 200 filled red, to draw into.
struct Target {
    Target()
    {
        RECT all = {0, 0, 200, 200};
        FillRect(dc, &all, GdiBrush(CreateSolidBrush(kRed)));
    }
    const MemoryDC dc{nullptr};
    const GdiBitmap bitmap{CreateCompatibleBitmap(WindowDC(nullptr), 200, 200)};
    const SelectedObject selected{dc, bitmap};
};

// MakeBmp's grey picture: the byte at (x, y) from the top is (row from the bottom / 4 +
// x / 16), and entry n of its colour table is grey n.
COLORREF Grey(int height, int x, int y)
{
    const int value = ((height - 1 - y) / 4 + x / 16) & 0xFF;
    return RGB(value, value, value);
}

TEST(PictureDrawing, CellsAndPartsStayInsideThePicture)
{
    const std::vector<unsigned char> file = MakeBmp(100, 50, 8);
    CDib dib;
    ASSERT_EQ(1, dib.Decode(file.data(), file.size()));
    {
        Target target;
        // The cell at (50, 0) has only 50 x 50 of the picture: the rest stays untouched.
        dib.DrawCell(target.dc, 50, 0);
        EXPECT_EQ(Grey(50, 50, 0), GetPixel(target.dc, 0, 0));
        EXPECT_EQ(Grey(50, 99, 49), GetPixel(target.dc, 49, 49));
        EXPECT_EQ(kRed, GetPixel(target.dc, 50, 10));
        EXPECT_EQ(kRed, GetPixel(target.dc, 10, 50));
        dib.DrawCell(target.dc, 100, 0);
        EXPECT_EQ(kRed, GetPixel(target.dc, 60, 60));
    }
    {
        Target target;
        dib.DrawPart(target.dc, -10, -10, 30, 30);
        EXPECT_EQ(Grey(50, 0, 0), GetPixel(target.dc, 0, 0));
        EXPECT_EQ(Grey(50, 19, 19), GetPixel(target.dc, 19, 19));
        EXPECT_EQ(kRed, GetPixel(target.dc, 20, 5));
        dib.Draw(target.dc, 100, 100);
        EXPECT_EQ(Grey(50, 0, 0), GetPixel(target.dc, 100, 100));
        EXPECT_EQ(Grey(50, 99, 49), GetPixel(target.dc, 199, 149));
        EXPECT_EQ(kRed, GetPixel(target.dc, 150, 150));
    }
    EXPECT_NE(nullptr, dib.CreatePalette());
    EXPECT_NE(nullptr, dib.CreatePalette()) << "a second palette replaces the first";
    const std::vector<unsigned char> deep = MakeBmp(8, 8, 24);
    CDib colours;
    ASSERT_EQ(1, colours.Decode(deep.data(), deep.size()));
    EXPECT_EQ(nullptr, colours.CreatePalette()) << "24 bits: no colour table, no palette";
}

// A white window whose paint follows the hot-spot list, as the picture windows do.
struct SpotWindow {
    SpotWindow()
    {
        RegisterTestClass("SpotWindow", Proc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        Frame().AddRect(24, 242, 106, 263);
        Frame().SetFrameStyle(RGB(0, 0, 255), 3);
        window = CreateWindowExA(WS_EX_TOPMOST, "SpotWindow", "", WS_POPUP, 300, 200, 200, 300,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        UpdateWindow(window);
    }
    ~SpotWindow() { DestroyWindow(window); }
    static DrawFrame& Frame()
    {
        static DrawFrame frame;
        return frame;
    }
    // The client area as the window draws it into a bitmap of the test's own: read from the
    // screen, another test's window shown above this one would answer instead.
    std::vector<uint32_t> Pixels() const
    {
        RECT client = {};
        GetClientRect(window, &client);
        const std::vector<DWORD> pixels = DrawnPixels(client.right, client.bottom, [this](HDC dc) {
            SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        });
        std::vector<uint32_t> colours;
        for (DWORD pixel : pixels) colours.push_back(pixel & 0xFFFFFF);
        return colours;
    }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_PRINTCLIENT) {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            RECT client = {};
            GetClientRect(window, &client);
            FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            Frame().DrawHighlight(dc, 0);
            return 0;
        }
        if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        int kind = -1, current = -1, previous = -1;
        Frame().GetChange(&kind, &current, &previous);
        if (kind == 0 || kind == 2) {
            if (current >= 0) Frame().CaptureAndDraw(window, dc, 0);
            Frame().EndChange();
        } else if (kind == 1) {
            Frame().EndChange();
        } else {
            Frame().DrawHighlight(dc, 0);
        }
        EndPaint(window, &paint);
        return 0;
    }
    HWND window = nullptr;
};

TEST(PictureDrawing, TheHoverFrameFillsTheOuterRingsAndHoldsTheCapture)
{
    SpotWindow spot;
    DrawFrame& frame = SpotWindow::Frame();
    frame.OnMouseMove(spot.window, 30, 250);  // arms the list
    frame.OnMouseMove(spot.window, 30, 250);
    UpdateWindow(spot.window);
    EXPECT_EQ(spot.window, GetCapture());
    EXPECT_EQ(1, frame.HoldsCapture());
    const std::vector<uint32_t> pixels = spot.Pixels();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 200 + x]; };
    const uint32_t blue = 0x0000FF;
    const uint32_t white = 0xFFFFFF;
    EXPECT_EQ(blue, at(24, 250));
    EXPECT_EQ(blue, at(26, 250));
    EXPECT_EQ(white, at(27, 250));
    EXPECT_EQ(white, at(23, 250));
    EXPECT_EQ(blue, at(60, 242));
    EXPECT_EQ(blue, at(60, 244));
    EXPECT_EQ(white, at(60, 245));
    EXPECT_EQ(blue, at(105, 262));
    EXPECT_EQ(white, at(106, 250)) << "nothing outside the rectangle";
    frame.OnMouseMove(spot.window, 150, 10);
    UpdateWindow(spot.window);
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ(0, frame.HoldsCapture());
    EXPECT_EQ(white, spot.Pixels()[250 * 200 + 24]);
    frame.Reset();
}

}  // namespace
