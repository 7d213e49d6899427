/*
 * Stateless tests of command-line text and a year.
 */
#include "host/shell/EntryChecks.h"

namespace EntryChecks {

bool HasCommandLine(const char* commandLine)
{
    // The null test must precede the read.
    return commandLine != nullptr && commandLine[0] != '\0';
}

bool IsSupportedYear(int year)
{
    // Both bounds pass.
    return year >= kFirstYear && year <= kLastYear;
}

}  // namespace EntryChecks
