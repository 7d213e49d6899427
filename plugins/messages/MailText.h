#pragma once

#include "plugins/shared/tabtext/LeadByte.h"

#include <cstddef>

// The mail dialogs' rules reach the plug-ins' one Shift_JIS cut through here only, so that the
// cut can move without touching them.
namespace MailText {

inline bool IsLead(unsigned char byte)
{
    return IsLeadByte(byte);
}

// How many of the first length bytes of text make whole characters, at most limit of them.
inline size_t WholePrefix(const char* text, size_t length, size_t limit)
{
    return WholeCharacters(text, length, limit);
}

}  // namespace MailText
