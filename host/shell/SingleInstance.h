#pragma once

#include <windows.h>

// The single-instance check through "ChkDupHwnd" in the current folder: the file holds the
// main window handle of the instance that runs there, an entry for each session that runs the
// program from that folder (PcEntries), so that a session's instance is looked for only in it.
namespace SingleInstance {

extern const char kFileName[];
const int kOpenAttempts = 3;
const DWORD kRetryIntervalMs = 500;

// 1 when this instance may run: this session's entry then names mainWindow. 0 when the file
// cannot be opened (after kOpenAttempts tries) or read, or when this session's entry names a
// window of the same class that is not mainWindow; that window, the running instance, is
// brought to the foreground. An entry naming no window, or a window of another class, is stale
// and overwritten; the other sessions' entries stay.
int CheckSingleInstance(HWND mainWindow);

// Takes this session's entry out as the instance ends; the file goes with the last entry.
void Release();

}  // namespace SingleInstance
