/*
 * Keeps an attachment's bytes in memory and turns them into a file on disk when the shell or
 * another program needs one. ReadFile or SetContents fills the name and bytes; Open, GetDragPath
 * and GetIcon then rely on WriteTemp, which needs a non-empty name and reports failure as an empty
 * path. The opened and the dragged copy have separate numbers and so separate folders, and a
 * non-empty openPath_ or dragPath_ marks a copy this object still has to delete. DeleteCopy undoes
 * WriteTemp: before a copy is renewed for opening, after an icon was fetched through a short-lived
 * one, and in the destructor.
 */
#include "plugins/messages/maildialogs/AttachmentItem.h"

#include <shellapi.h>

#include <cstring>
#include <limits>
#include <new>

#include "foundation/FileHandle.h"
#include "foundation/ShiftJisPath.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "plugins/messages/mailforms/AttachmentTempName.h"

namespace {

// Each item's folder has a number of its own: the process's id above a running count, so
// that two items of one name, or of two dialogs, never share a copy.
uint32_t NextNumber()
{
    // Raised before it is added: in a process with the id 0x0A2C the first number is 0x0A2C0001
    // and the second 0x0A2C0002.
    static uint32_t count = 0;
    return (static_cast<uint32_t>(GetCurrentProcessId()) << 16) + ++count;
}

std::string SystemTempFolder()
{
    char folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof folder, folder);
    // GetTempPathA returns 0 on failure and, when the buffer is too small, the size it would need,
    // so a length that reaches the buffer's size is no path either.
    if (length == 0 || length >= sizeof folder) return std::string();
    return std::string(folder, length);
}

int WriteAll(HANDLE file, const std::vector<uint8_t>& bytes)
{
    // Pieces of at most 16 MiB keep each count within WriteFile's DWORD: 40 MiB go out as 16, 16
    // and 8. A write that reports success but moves nothing counts as a failure, or the loop would
    // not end. Empty contents skip the loop and succeed, leaving an empty file.
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return 0;
        done += written;
    }
    return 1;
}

void RemoveFolderWithFiles(const std::string& folder)
{
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            // Without this test ".." would lead the recursion into the parent folder and delete
            // there; continue still runs the FindNextFileA condition.
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveFolderWithFiles(path);
            } else {
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &entry));
        // Closed before the removal, since an open search keeps the folder in use.
        // RemoveDirectoryA takes only an empty folder, so one file that could not be deleted keeps
        // its folder and those above it.
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

AttachmentItem::AttachmentItem() : openNumber_(NextNumber()), dragNumber_(NextNumber()) {}

AttachmentItem::~AttachmentItem()
{
    DeleteCopy(&openPath_);
    DeleteCopy(&dragPath_);
}

std::string AttachmentItem::TempFolder()
{
    const std::string temp = SystemTempFolder();
    return temp.empty() ? temp : AttachmentTempName::OwnFolder(temp);
}

void AttachmentItem::EmptyTempFolder()
{
    // This takes the copies of living items as well, so it has to run before any item has written
    // one.
    const std::string folder = TempFolder();
    if (!folder.empty()) RemoveFolderWithFiles(folder);
}

int AttachmentItem::ReadFile(const char* path)
{
    name_.clear();
    bytes_.clear();
    FileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) return 0;
    LARGE_INTEGER size = {};
    int result = 0;
    if (GetFileSizeEx(file.Get(), &size) && size.QuadPart >= 0 &&
        static_cast<unsigned long long>(size.QuadPart) <= std::numeric_limits<size_t>::max() / 2) {
        try {
            bytes_.resize(static_cast<size_t>(size.QuadPart));
            size_t done = 0;
            // A read that stops early (the file shrank, a device error) leaves the file out.
            while (done < bytes_.size()) {
                const DWORD chunk =
                    static_cast<DWORD>(std::min<size_t>(bytes_.size() - done, 1u << 24));
                DWORD read = 0;
                if (!::ReadFile(file.Get(), bytes_.data() + done, chunk, &read, nullptr) ||
                    read == 0)
                    break;
                done += read;
            }
            // A file of zero bytes never enters the loop and succeeds with 0 == 0.
            result = done == bytes_.size() ? 1 : 0;
        } catch (const std::bad_alloc&) {
            result = 0;
        }
    }
    file.Close();
    if (result == 1) {
        name_ = ShiftJisPath::FileName(path);
    } else {
        bytes_.clear();
        bytes_.shrink_to_fit();
    }
    return result;
}

void AttachmentItem::SetContents(const std::string& name, const uint8_t* bytes, size_t count)
{
    name_ = name;
    bytes_.assign(bytes, bytes + count);
}

std::string AttachmentItem::WriteTemp(uint32_t number)
{
    const std::string temp = SystemTempFolder();
    if (temp.empty() || name_.empty()) return std::string();
    const std::string path =
        AttachmentTempName::CopyPath(temp, number, name_.c_str(), name_.size());
    if (path.empty()) return path;
    // The outer folder comes first, as CreateDirectoryA makes one level at a time. The results are
    // not looked at: a folder that is already there reports failure too, and one that could not be
    // made shows when CreateFileA fails.
    CreateDirectoryA(AttachmentTempName::OwnFolder(temp).c_str(), nullptr);
    CreateDirectoryA(AttachmentTempName::ItemFolder(temp, number).c_str(), nullptr);
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) return std::string();
    const int written = WriteAll(file.Get(), bytes_);
    // The file was opened without sharing, so it must be closed before a partial copy can be
    // deleted or another program can read a finished one.
    file.Close();
    if (written != 1) {
        DeleteFileA(path.c_str());
        return std::string();
    }
    return path;
}

void AttachmentItem::DeleteCopy(std::string* path)
{
    if (path->empty()) return;
    DeleteFileA(path->c_str());
    // The item's folder goes with its last copy; it stays while the other copy is there.
    const std::string folder = ShiftJisPath::Folder(*path);
    if (!folder.empty()) RemoveDirectoryA(folder.c_str());
    // Forgotten even when the deletion failed, for instance because a program holds the file.
    path->clear();
}

int AttachmentItem::Open()
{
    const std::string safe =
        AttachmentTempName::SafeFileName(name_.c_str(), name_.size(), AttachmentTempName::kMaxPath);
    if (name_.empty() || safe.find('.') == std::string::npos) return 0;
    // The new copy has the same path as the old one. If a program still holds the old file,
    // neither deleting nor rewriting it may succeed, and the result is kCopyNotWritten.
    DeleteCopy(&openPath_);
    openPath_ = WriteTemp(openNumber_);
    if (openPath_.empty()) return kCopyNotWritten;
    const HINSTANCE done =
        ShellExecuteA(nullptr, "open", openPath_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteA reports success with a value above 32; 31, no program associated with the
    // type, gives kNotOpened. The copy stays on disk in both cases until the next Open or the
    // destructor.
    return reinterpret_cast<INT_PTR>(done) > 32 ? 1 : kNotOpened;
}

const std::string& AttachmentItem::GetDragPath()
{
    // The copy is written once; again only when the shell moved it away.
    if (!dragPath_.empty() && GetFileAttributesA(dragPath_.c_str()) == INVALID_FILE_ATTRIBUTES)
        dragPath_.clear();
    if (!name_.empty() && dragPath_.empty()) dragPath_ = WriteTemp(dragNumber_);
    return dragPath_;
}

HICON AttachmentItem::AssociatedIcon(HINSTANCE module, const char* path)
{
    // The call writes the path of the program it took the icon from into the buffer.
    char buffer[MAX_PATH + 1] = {};
    HICON icon = nullptr;
    if (std::strlen(path) < MAX_PATH) {
        std::strcpy(buffer, path);
        WORD index = 0;
        icon = ExtractAssociatedIconA(module, buffer, &index);
    }
    return icon != nullptr ? icon : DocumentIcon(module);
}

// A copy of its own, not the shared one LoadIcon gives: the caller destroys it.
HICON AttachmentItem::DocumentIcon(HINSTANCE module)
{
    if (module == nullptr) return nullptr;
    return static_cast<HICON>(
        LoadImageA(module, MAKEINTRESOURCEA(IDI_MAIL_DOCUMENT), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
}

HICON AttachmentItem::GetIcon(HINSTANCE module)
{
    // A copy made only for the icon is deleted again below; one that a drag already wrote is kept.
    const bool hadCopy = !dragPath_.empty();
    std::string path = GetDragPath();
    // Without a copy to ask the system about, the entry still shows the plain document.
    if (path.empty()) return DocumentIcon(module);
    HICON icon = AssociatedIcon(module, path.c_str());
    if (!hadCopy) DeleteCopy(&dragPath_);
    return icon;
}
