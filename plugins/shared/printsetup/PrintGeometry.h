#pragma once

// The platform-free rules of printing: the default printer's profile string, the margins and
// the print area in printer pixels.

// The margins in millimetres; a margin outside 0 to 50 is refused by the settings dialog and,
// when it comes from the registry, is replaced by its default.
struct PrintMargins {
    static constexpr int kMin = 0;
    static constexpr int kMax = 50;
    int top = 25, bottom = 25, left = 20, right = 20;

    static bool IsValid(int millimetres) { return millimetres >= kMin && millimetres <= kMax; }
};

// What the printer's device context reports (GetDeviceCaps).
struct PrinterMetrics {
    int logPixelsX, logPixelsY;
    int offsetX, offsetY;  // PHYSICALOFFSETX/Y
    int physicalWidth, physicalHeight;
    int horzRes, vertRes;
};

struct PrintArea {
    int left = 0, top = 0, right = 0, bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool HasRoom() const { return Width() > 0 && Height() > 0; }
};

// The margins measured from the paper's edges turned into the printable area's pixels.
PrintArea ComputePrintArea(const PrinterMetrics& metrics, const PrintMargins& margins);

// Splits "device,driver,port[,...]": 1 with the device and port (NUL-terminated, cut to their
// sizes), 0 when a comma is missing or a part is empty.
int ParseDeviceProfile(const char* profile, char* device, int deviceSize, char* port, int portSize);

// The print font's height (a LOGFONT height, its sign kept) of a list whose font is
// screenHeight pixels on a screen of screenDpi: the same size on a printer of printerDpi (the
// screen's pixels where a resolution is unknown). At least one pixel; 0 for a height of 0.
int ListPrintHeight(int screenHeight, int screenDpi, int printerDpi);
