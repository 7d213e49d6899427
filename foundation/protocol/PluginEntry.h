#pragma once
// The entry points that the host binds by name in every plug-in and fixed library, and the
// macro with which a plug-in exports them.

#include <windows.h>

#include <cstddef>

// A plug-in's exports keep their plain names: the host looks them up with GetProcAddress.
#define FW_PLUGIN_EXPORT extern "C" __declspec(dllexport)

namespace PluginEntry {

const char* const kInitChildWindow = "InitChildWindow";
const char* const kInitChildWindow3 = "InitChildWindow3";
const char* const kInitChildWindow2 = "InitChildWindow2";
const char* const kStartAssistant = "StartAssistant";
const char* const kFinishChildWindow = "FinishChildWindow";

// InitChildWindow's first argument: the user's name, then the section name.
const size_t kBlockUserNameSize = 20;
const size_t kBlockSectionNameSize = 40;
const size_t kBlockSize = kBlockUserNameSize + kBlockSectionNameSize;

// The display-name buffer handed to the Init calls.
const size_t kDisplayNameBufferSize = 256;
// StartAssistant's name: a file base name of at most 32 characters.
const size_t kAssistantNameSize = 33;

typedef HWND(__cdecl* InitChildWindowProc)(char* block, HWND host, char* displayName);
typedef HWND(__cdecl* InitChildWindow3Proc)(HWND host, int userId, int sectionId,
                                            char* displayName);
typedef HWND(__cdecl* InitChildWindow2Proc)(HWND host, int userId, int sectionId);
typedef HWND(__cdecl* StartAssistantProc)(HWND host, char* name, int paneSide, int startMode,
                                          int userId, HWND splash);
typedef void(__cdecl* FinishChildWindowProc)(HWND handle);

}  // namespace PluginEntry
