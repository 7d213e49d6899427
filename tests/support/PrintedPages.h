#pragma once
// The documents of the test command's PDF printer (TestPrinter.h) read back: the PDF that a
// print left in the printer's folder, and its pages as pictures, made by the build machine's
// own tools run through Wine.

#include <windows.h>
#include <winspool.h>

#include "support/TestPrinter.h"
#include "support/UnixProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace PrintedPages {

// A folder of the build machine as Wine's drive Z shows it, and back.
inline std::string WindowsPath(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

inline std::string UnixPath(const std::string& windowsPath)
{
    std::string path = windowsPath.substr(2);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

inline std::string WorkingFolder()
{
    char path[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof path, path);
    return UnixPath(path);
}

inline std::string ReadAll(const std::string& unixPath)
{
    std::ifstream file(WindowsPath(unixPath), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Runs a shell command line of the build machine and waits for it. Wine starts the machine's
// own programs but neither their end nor their exit code comes back: the command leaves a
// file when it is done, and its results go to files.
inline bool RunUnix(const std::string& command)
{
    const std::string done = WorkingFolder() + "/unix-command.done";
    DeleteFileA(WindowsPath(done).c_str());
    if (!StartUnixProgram("Z:\\bin\\sh -c \"" + command + "; touch '" + done + "'\"")) return false;
    for (int waited = 0; waited < 600; ++waited) {
        if (GetFileAttributesA(WindowsPath(done).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(100);
    }
    return false;
}

inline std::set<std::string> PdfFiles(const std::string& folder)
{
    std::set<std::string> files;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((WindowsPath(folder) + "\\*.pdf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        files.insert(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return files;
}

// The PDF that appeared in the printer's folder since `before`, with namePart in its name,
// once the driver finished it; "" when none came within a minute.
inline std::string WaitForPdf(const std::set<std::string>& before, const std::string& namePart = "")
{
    const std::string out = TestPrinterOutput();
    for (int waited = 0; waited < 600; ++waited) {
        for (const std::string& name : PdfFiles(out)) {
            if (before.count(name) || name.find(namePart) == std::string::npos) continue;
            const std::string path = out + "/" + name;
            const std::string bytes = ReadAll(path);
            if (bytes.find("%%EOF") != std::string::npos) return path;
        }
        Sleep(100);
    }
    return "";
}

// A printed page in grey at kDpi dots per inch, one byte a pixel.
const int kDpi = 100;
struct GreyPage {
    int width = 0, height = 0;
    std::string pixels;

    // The dark pixels of a rectangle given in millimetres from the paper's corner.
    long Dark(double left, double top, double right, double bottom) const
    {
        const auto dots = [](double mm) { return static_cast<int>(mm * kDpi / 25.4); };
        long dark = 0;
        for (int y = std::max(0, dots(top)); y < std::min(height, dots(bottom)); ++y)
            for (int x = std::max(0, dots(left)); x < std::min(width, dots(right)); ++x)
                if (static_cast<unsigned char>(pixels[static_cast<size_t>(y) * width + x]) < 128)
                    ++dark;
        return dark;
    }
    long Dark() const { return Dark(0, 0, 1e6, 1e6); }
};

// "P5\n<width> <height>\n255\n" and a byte per pixel; an empty page when it is not that.
inline GreyPage ReadGrey(const std::string& pgm)
{
    GreyPage page;
    std::istringstream header(pgm);
    std::string magic;
    int maximum = 0;
    header >> magic >> page.width >> page.height >> maximum;
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    const size_t size = static_cast<size_t>(page.width) * page.height;
    if (magic != "P5" || page.width <= 0 || page.height <= 0 || pgm.size() < start + size)
        return GreyPage();
    page.pixels = pgm.substr(start, size);
    return page;
}

// A printed document's pages: PNG pictures kept beside the test to look at, and grey copies
// read back. (The PDF's text cannot be read back: the printer driver embeds its fonts
// without their character codes.)
inline std::vector<GreyPage> ReadPages(const std::string& pdf, const std::string& name)
{
    const std::string base = WorkingFolder() + "/" + name;
    EXPECT_TRUE(RunUnix("rm -f '" + base + "'-*; pdftoppm -r 40 -png '" + pdf + "' '" + base +
                        "'; pdftoppm -r " + std::to_string(kDpi) + " -gray '" + pdf + "' '" + base +
                        "'"));
    std::vector<GreyPage> pages;
    for (int page = 1;; ++page) {
        const std::string pgm = ReadAll(base + "-" + std::to_string(page) + ".pgm");
        if (pgm.empty()) break;
        pages.push_back(ReadGrey(pgm));
    }
    return pages;
}

// What other programs see of the printer: the spooler's defaults (Wine's) and the print
// server's options and PPD defaults for it.
struct PrinterDefaults {
    int paper = 0, orientation = 0;
    std::string server;
};

inline PrinterDefaults ReadPrinterDefaults()
{
    PrinterDefaults defaults;
    char name[256];
    DWORD size = sizeof name;
    HANDLE printer = nullptr;
    if (GetDefaultPrinterA(name, &size) && OpenPrinterA(name, &printer, nullptr)) {
        DWORD needed = 0;
        GetPrinterA(printer, 2, nullptr, 0, &needed);
        std::vector<BYTE> info(needed + 1);
        if (needed > 0 && GetPrinterA(printer, 2, info.data(), needed, &needed)) {
            const DEVMODEA* mode = reinterpret_cast<PRINTER_INFO_2A*>(info.data())->pDevMode;
            if (mode != nullptr) {
                defaults.paper = mode->dmPaperSize;
                defaults.orientation = mode->dmOrientation;
            }
        }
        ClosePrinter(printer);
    }
    // The printer's options less its state and the times it changed, and its PPD's defaults.
    const std::string file = WorkingFolder() + "/printer-options.txt";
    const char* ppd = std::getenv("FW_PRINTER_PPD");
    EXPECT_TRUE(RunUnix("lpoptions -p PDF | tr ' ' '\\n' | grep -v -e state -e time > '" + file +
                        "'; grep '^[*]Default' '" + std::string(ppd ? ppd : "") + "' >> '" + file +
                        "'"));
    defaults.server = ReadAll(file);
    return defaults;
}

// The printer settings of a plug-in's key: A4 upright, left and right margins of 20 mm and
// the top and bottom ones given, whatever the printer's own defaults.
inline void StoreA4Settings(const char* printerKey, int top = 25, int bottom = 25)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, printerKey, 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    const struct {
        const char* name;
        DWORD value;
    } values[] = {{"Orientation", 1},
                  {"Papersize", 9},
                  {"Top", static_cast<DWORD>(top)},
                  {"Bottom", static_cast<DWORD>(bottom)},
                  {"Left", 20},
                  {"Right", 20}};
    for (const auto& value : values)
        RegSetValueExA(key, value.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value.value),
                       sizeof value.value);
    RegCloseKey(key);
}

// A value of a plug-in's printer key, or -1 when it is not there.
inline int ReadPrinterValue(const char* printerKey, const char* name)
{
    DWORD value = 0, size = sizeof value;
    return RegGetValueA(HKEY_CURRENT_USER, printerKey, name, RRF_RT_REG_DWORD, nullptr, &value,
                        &size) == ERROR_SUCCESS
               ? static_cast<int>(value)
               : -1;
}

// The printer refusing documents while it lives, as a print server does whose queue stopped
// taking jobs: a document is begun and its pages are drawn, but its end finds no one to take
// it (EndDoc fails). The printer takes documents again at its end.
class RefusingPrinter {
public:
    RefusingPrinter() : refusing_(RunUnix("cupsreject PDF")) {}
    ~RefusingPrinter() { RunUnix("cupsaccept PDF"); }
    RefusingPrinter(const RefusingPrinter&) = delete;
    RefusingPrinter& operator=(const RefusingPrinter&) = delete;
    bool Refusing() const { return refusing_; }

private:
    bool refusing_;
};

}  // namespace PrintedPages
