#pragma once

#include <windows.h>

#include <string>

// The whole text of the dialog's item id (an edit); empty when it has none or is no item.
std::string DialogItemText(HWND dialog, int id);
