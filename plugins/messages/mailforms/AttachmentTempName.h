#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Where the temporary copy of an attachment is written to be opened, dragged out or asked for
// its icon. The attachment's name comes from a received mail and may hold a folder path
// ("..\..\x.exe", "C:\x"), a stream name ("a:b") or a device name ("CON"); its copy goes into a
// folder of the item's own inside the plug-in's own folder under the temporary folder, under a
// name made safe, so that nothing is written anywhere else and two attachments of one name
// never overwrite each other:
//   <temporary folder>\Quelm\<item number, 8 hex digits>\<safe name>
namespace AttachmentTempName {

// The plug-in's own folder under the temporary folder.
extern const char kOwnFolder[];
// The longest path the copy's path may be: within the ANSI file functions' MAX_PATH, and short
// enough for the shell's "open", which refused copies of long names at 256 bytes and more.
const size_t kMaxPath = 255;

// The name's last component (after the last '\' or '/', double-byte characters stepped over
// whole), with control bytes and < > : " / \ | ? * replaced by '_', a lead byte without its
// trail byte replaced by '_', trailing dots and blanks dropped, and '_' put in front of a
// device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$, with any extension and any
// case). At most room bytes (at least 1): a longer name loses the end of its stem, whole
// characters, and keeps its extension when that is at most 16 bytes. Never empty: "_" for a
// name that leaves nothing.
std::string SafeFileName(const char* name, size_t length, size_t room);

// <temporaryFolder>\Quelm, temporaryFolder given with or without its last '\'.
std::string OwnFolder(const std::string& temporaryFolder);
// The item's folder in it.
std::string ItemFolder(const std::string& temporaryFolder, uint32_t itemNumber);
// The copy's path: the item's folder and the safe name, cut so that the path fits kMaxPath;
// empty when the folder leaves fewer than 12 bytes for the name.
std::string CopyPath(const std::string& temporaryFolder, uint32_t itemNumber, const char* name,
                     size_t length);

}  // namespace AttachmentTempName
