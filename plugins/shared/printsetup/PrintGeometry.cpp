/*
 * Does the arithmetic of printing on plain numbers and strings, without a call to the platform.
 * Margins are turned into dots, less the strip the printer cannot reach, giving coordinates inside
 * the printable area. The profile splitter and the font scaler stand alone, and nothing here keeps
 * state between calls.
 */
#include "plugins/shared/printsetup/PrintGeometry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// One edge: the margin in dots less the unprintable strip on that side, 0 when the strip is
// wider than the margin.
int NearEdge(int millimetres, int pixelsPerInch, int offset)
{
    const double dots = millimetres * pixelsPerInch / 25.4;
    return dots < offset ? 0 : static_cast<int>(dots - offset);
}

int FarEdge(int millimetres, int pixelsPerInch, int physical, int printable, int offset)
{
    // Counts back from the printable far end: 25 mm at 600 dpi is 590.55 dots; with 7016 physical,
    // 6816 printable and offset 100 the strip is 100, so the edge is 6325.
    const double dots = millimetres * pixelsPerInch / 25.4;
    const int strip = physical - printable - offset;
    return dots >= strip ? static_cast<int>(printable - (dots - strip)) : printable - 1;
}

void CopyPart(const char* from, size_t length, char* to, int size)
{
    // The size must be at least 1, as ParseDeviceProfile checks first; one byte is left for the
    // terminator.
    const size_t kept = length < static_cast<size_t>(size - 1) ? length : size - 1;
    std::memcpy(to, from, kept);
    to[kept] = '\0';
}

}  // namespace

PrintArea ComputePrintArea(const PrinterMetrics& m, const PrintMargins& margins)
{
    PrintArea area;
    area.top = NearEdge(margins.top, m.logPixelsY, m.offsetY);
    area.bottom = FarEdge(margins.bottom, m.logPixelsY, m.physicalHeight, m.vertRes, m.offsetY);
    area.left = NearEdge(margins.left, m.logPixelsX, m.offsetX);
    area.right = FarEdge(margins.right, m.logPixelsX, m.physicalWidth, m.horzRes, m.offsetX);
    return area;
}

int ParseDeviceProfile(const char* profile, char* device, int deviceSize, char* port, int portSize)
{
    if (deviceSize < 1 || portSize < 1) return 0;
    const char* first = std::strchr(profile, ',');
    if (first == nullptr) return 0;
    const char* second = std::strchr(first + 1, ',');
    if (second == nullptr) return 0;
    const char* portEnd = std::strchr(second + 1, ',');
    const size_t portLength = portEnd ? portEnd - (second + 1) : std::strlen(second + 1);
    if (first == profile || second == first + 1 || portLength == 0) return 0;
    CopyPart(profile, first - profile, device, deviceSize);
    CopyPart(second + 1, portLength, port, portSize);
    return 1;
}

int ListPrintHeight(int screenHeight, int screenDpi, int printerDpi)
{
    if (screenHeight == 0) return 0;
    // Widened to 64 bits so that neither the negation nor the product overflows; -12 at 96 dpi
    // becomes -75 at 600 dpi.
    const int64_t size = screenHeight < 0 ? -int64_t{screenHeight} : screenHeight;
    int64_t height = screenDpi > 0 && printerDpi > 0 ? size * printerDpi / screenDpi : size;
    height = std::max<int64_t>(1, std::min<int64_t>(height, std::numeric_limits<int>::max()));
    return screenHeight < 0 ? -static_cast<int>(height) : static_cast<int>(height);
}
