#pragma once
// The PDF printer of the test command (scripts/printer.sh): a print server of the run's own
// with one printer, the default, whose documents become PDF files in FW_PRINT_OUT.

#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The folder the printer's PDFs land in (a path of the build machine), or "" when there is
// no such printer.
inline std::string TestPrinterOutput()
{
    const char* out = std::getenv("FW_PRINT_OUT");
    char name[256];
    DWORD size = sizeof name;
    return out != nullptr && GetDefaultPrinterA(name, &size) ? out : "";
}

// The test command sets FW_PRINTER_REQUIRED: there a missing printer is a failure.
inline bool TestPrinterRequired()
{
    const char* required = std::getenv("FW_PRINTER_REQUIRED");
    return required != nullptr && std::strcmp(required, "1") == 0;
}

// At the top of a test that prints: skips it without the printer when run by hand, fails it
// under the test command.
#define FW_REQUIRE_TEST_PRINTER()                                                               \
    do {                                                                                        \
        if (TestPrinterOutput().empty()) {                                                      \
            if (TestPrinterRequired()) FAIL() << "the test command's PDF printer is missing";   \
            GTEST_SKIP() << "no PDF printer: scripts/test.sh sets one up (scripts/printer.sh)"; \
        }                                                                                       \
    } while (0)
