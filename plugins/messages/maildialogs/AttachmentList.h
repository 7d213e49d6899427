#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/messages/maildialogs/AttachmentItem.h"

// The attachments of a mail dialog on its list view (1045) under the body edit (1044): files
// dropped from the shell onto the list or the edit are attached (folders refused with one
// notice per drop, at most 255 entries), a double click opens an entry with its program,
// Delete removes it, a press drags it out to the shell as a file. While the list is empty it
// is hidden and the edit reaches down to its bottom. The entries show in the order they came
// in, which the array keeps: a mail's in its order, a drop's after them.
class AttachmentList {
public:
    static const int kMaxDropped = 255;

    AttachmentList() = default;
    ~AttachmentList();
    AttachmentList(const AttachmentList&) = delete;
    AttachmentList& operator=(const AttachmentList&) = delete;

    // Subclasses the list, accepts dropped files when accept is 1, makes the icons' image
    // list and hides the list with the edit stretched. 1, or 0 without the two controls.
    int Attach(HWND dialog, int listId, int editId, int accept);
    // Files dropped onto the edit go to the list.
    int AttachForwarder(HWND dialog, int editId, int listId, int accept);
    // Restores the controls' procedures and destroys the image list; the items stay.
    void Detach();
    void DetachForwarder();

    // 1 when the entry was made.
    int AddFromMemory(const std::string& name, const uint8_t* bytes, size_t count);
    // The file as it is now; 0 (nothing attached) when it cannot be read whole.
    int AddFromFile(const char* path);

    int GetCount() const { return static_cast<int>(items_.size()); }
    // Entry i of the array (entry 0 for an i out of range); the list must not be empty.
    const AttachmentItem& GetEntry(int i) const;
    // Hands the items over in their order; the list is then empty (and hidden).
    std::vector<std::unique_ptr<AttachmentItem>> TakeItems();

    void OpenSelected();
    void SelectLast();
    void DeleteSelected();

    HWND ListWindow() const { return list_; }

private:
    static LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnList(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnPress(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnDropFiles(HDROP drop);
    void DragOut(const std::string& path);

    // Opens the item; the user is told when it could not be opened.
    void Open(AttachmentItem* item);
    int Insert(std::unique_ptr<AttachmentItem> item, HICON icon);
    AttachmentItem* ItemAt(LPARAM point) const;
    int SelectedIndex() const;
    void ShowList(bool shown);

    HWND dialog_ = nullptr;
    HWND list_ = nullptr;
    HWND edit_ = nullptr;
    WNDPROC listProc_ = nullptr;
    int accept_ = 0;
    int editHeight_ = 0;
    int stretchedHeight_ = 0;
    HIMAGELIST images_ = nullptr;
    std::vector<std::unique_ptr<AttachmentItem>> items_;
    AttachmentItem* dragItem_ = nullptr;

    // The edit's side: its dropped files posted on to the list.
    struct DropForwarder {
        HWND edit = nullptr;
        HWND target = nullptr;
        WNDPROC editProc = nullptr;
    } forwarder_;
};
