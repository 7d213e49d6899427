#pragma once

#include <windows.h>

// The single-instance check through "ChkDupHwnd" in the current folder: the file holds the
// main window handle of the instance that runs there (4 bytes, little-endian).
namespace SingleInstance {

extern const char kFileName[];
const int kOpenAttempts = 3;
const DWORD kRetryIntervalMs = 500;

// 1 when this instance may run: the file then names mainWindow. 0 when the file cannot be
// opened (after kOpenAttempts tries) or read, or when it names a window of the same class
// that is not mainWindow; that window, the running instance, is brought to the foreground.
// A file naming no window, or a window of another class, is stale and overwritten.
int CheckSingleInstance(HWND mainWindow);

// Deletes the file as the instance ends.
void Release();

}  // namespace SingleInstance
