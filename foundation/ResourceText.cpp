/*
 * Fetches one string-table text through a fixed stack buffer; failure gives an empty string.
 */
#include "foundation/ResourceText.h"

std::string LoadText(HINSTANCE instance, UINT id)
{
    char text[1024];
    const int length = LoadStringA(instance, id, text, sizeof text);
    return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
}
