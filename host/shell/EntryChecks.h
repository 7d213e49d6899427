#pragma once

// The program takes no command line, and dates are supported for the years 1990 to 2029.
namespace EntryChecks {

const int kFirstYear = 1990;
const int kLastYear = 2029;

// Any command-line text at all ends the program at once.
bool HasCommandLine(const char* commandLine);
bool IsSupportedYear(int year);

}  // namespace EntryChecks
