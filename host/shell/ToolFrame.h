#pragma once

#include <windows.h>

class DesktopLayout;

// The desktop's plain child windows: the help backdrop "HelpBack" around the assistant's
// box and the tool column "ToolBarFrame" that holds the launcher bars. Both paint the
// desktop colour.
namespace ToolFrame {

const COLORREF kDesktopColour = RGB(255, 191, 225);

// A window "NoneTitle" of class "HelpBack", hidden until the layout places it; null on failure.
HWND CreateHelpBack(HWND mainWindow, HINSTANCE instance);
// A window "NoneTitle" of class "ToolBarFrame"; its WM_SIZE lays out the layout's launcher
// bars and its WM_COMMAND goes to the main window.
HWND CreateToolBarFrame(HWND mainWindow, HINSTANCE instance, DesktopLayout* layout);

}  // namespace ToolFrame

// Fills the client area of window with the desktop colour.
void PaintDesktopColour(HWND window, HDC dc);
