#pragma once

#include <windows.h>

// The single-instance check through "ChkDupHwnd" in the current folder: the file holds the
// main window handle of the instance that runs there, an entry for each PC that runs the
// program from that folder (PcEntries), so that a PC's instance is looked for only on it.
namespace SingleInstance {

extern const char kFileName[];
const int kOpenAttempts = 3;
const DWORD kRetryIntervalMs = 500;

// 1 when this instance may run: this PC's entry then names mainWindow. 0 when the file cannot
// be opened (after kOpenAttempts tries) or read, or when this PC's entry names a window of the
// same class that is not mainWindow; that window, the running instance, is brought to the
// foreground. An entry naming no window, or a window of another class, is stale and
// overwritten; the other PCs' entries stay.
int CheckSingleInstance(HWND mainWindow);

// Takes this PC's entry out as the instance ends; the file goes with the last entry.
void Release();

}  // namespace SingleInstance
