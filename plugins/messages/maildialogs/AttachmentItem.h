#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One attached file of a mail dialog, held in memory: its name (without folder) and bytes.
// Temporary copies exist only while the file is opened, dragged out or asked for its icon;
// each item writes them into a folder of its own inside the plug-in's folder under the
// temporary folder (AttachmentTempName), under its name made safe, and deletes them with the
// item. A copy still open in another program stays behind until the plug-in's next start
// empties that folder (EmptyTempFolder).
class AttachmentItem {
public:
    AttachmentItem();
    ~AttachmentItem();
    AttachmentItem(const AttachmentItem&) = delete;
    AttachmentItem& operator=(const AttachmentItem&) = delete;

    // The bytes of a file as they are: 1, or 0 when it cannot be opened or not all of it was
    // read (the item then has no name).
    int ReadFile(const char* path);
    void SetContents(const std::string& name, const uint8_t* bytes, size_t count);

    const std::string& Name() const { return name_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    const std::string& OpenPath() const { return openPath_; }
    const std::string& DragPath() const { return dragPath_; }

    // Writes a new copy and opens it with its program (the shell's "open"), only for a name
    // with an extension. 1 when the shell took it; 0 for a name without one (nothing done);
    // kCopyNotWritten, or kNotOpened when no program opened the copy.
    static const int kCopyNotWritten = -1;
    static const int kNotOpened = -2;
    int Open();
    // Writes the copy to drag out; its path, or empty when it could not be written.
    const std::string& GetDragPath();
    // The icon of the name's file type, as AssociatedIcon gives it (the caller destroys it).
    HICON GetIcon(HINSTANCE module);
    // The icon of a file's type, the module's plain document (IDI_MAIL_DOCUMENT) when the
    // system has none for it; the caller destroys it. Null only without the module's icon.
    static HICON AssociatedIcon(HINSTANCE module, const char* path);

    // The plug-in's folder under the temporary folder: every item's copies are inside it.
    static std::string TempFolder();
    // Deletes the copies of earlier runs in it.
    static void EmptyTempFolder();

private:
    // Writes the bytes as a copy in the item's folder of that number: its path, or empty.
    std::string WriteTemp(uint32_t number);
    void DeleteCopy(std::string* path);
    // The module's plain document icon, or null.
    static HICON DocumentIcon(HINSTANCE module);

    // The folders of the opened copy and of the dragged one: a copy still open in its
    // program never stands in the way of a drag.
    uint32_t openNumber_;
    uint32_t dragNumber_;
    std::string name_;
    std::vector<uint8_t> bytes_;
    std::string openPath_;
    std::string dragPath_;
};
