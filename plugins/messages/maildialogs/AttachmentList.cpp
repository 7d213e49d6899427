/*
 * Runs the attachment list of a mail dialog by subclassing its list view, and optionally an edit
 * control that passes dropped files on to such a list. Files enter through AddFromMemory,
 * AddFromFile or a drop, all ending in Insert; items_ owns them, while each row carries a plain
 * pointer to its item in lParam. A row therefore has to go before its item is destroyed or handed
 * over. The list is visible only while it has entries, and the edit above it takes its space
 * otherwise. dragItem_ links a press on an entry with a later drop, so that a file dropped back on
 * its own list is not added twice.
 */
#include "plugins/messages/maildialogs/AttachmentList.h"

#include <commctrl.h>
#include <shellapi.h>

#include "foundation/MessageBoxSeam.h"
#include "plugins/messages/maildialogs/AttachmentDragObjects.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "plugins/messages/window/NoticeContext.h"

namespace {

// The window property through which ListProc and EditProc, being static, find their object; the
// list and the forwarding edit both carry it.
const char kListProperty[] = "FerrowynAttachmentList";

HINSTANCE ModuleOf(HWND window)
{
    return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
}

RECT PlaceIn(HWND window, HWND dialog)
{
    RECT place = {};
    GetWindowRect(window, &place);
    // Treats the rectangle as its two corner points and maps both from the screen to the dialog's
    // client area.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

std::string DroppedPath(HDROP drop, UINT index)
{
    const UINT length = DragQueryFileA(drop, index, nullptr, 0);
    if (length == 0) return std::string();
    // The first call gives the length without the terminating zero, the second also writes that
    // zero. For "C:\a.txt" the length is 8, the buffer 9, and the resize brings the string back to
    // 8.
    std::string path(length + 1, '\0');
    const UINT copied = DragQueryFileA(drop, index, &path[0], length + 1);
    path.resize(copied <= length ? copied : length);
    return path;
}

void SetEntryState(HWND list, int index, UINT state, UINT mask)
{
    // Only the state bits named in mask change; the entry's others stay as they are.
    LVITEMA item = {};
    item.stateMask = mask;
    item.state = state;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
}

}  // namespace

AttachmentList::~AttachmentList()
{
    DetachForwarder();
    Detach();
}

int AttachmentList::Attach(HWND dialog, int listId, int editId, int accept)
{
    dialog_ = dialog;
    list_ = GetDlgItem(dialog, listId);
    edit_ = GetDlgItem(dialog, editId);
    if (list_ == nullptr || edit_ == nullptr) return 0;
    accept_ = accept;
    // The property is set before the procedure is exchanged, because ListProc sends every message
    // to DefWindowProcA while it finds none.
    SetPropA(list_, kListProperty, this);
    listProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
    DragAcceptFiles(list_, accept ? TRUE : FALSE);
    // The rest of the code works with one selected entry: SelectedIndex returns the first it
    // finds, and deleting or opening acts on that one alone.
    SetWindowLongPtrA(list_, GWL_STYLE, GetWindowLongPtrA(list_, GWL_STYLE) | LVS_SINGLESEL);
    images_ = ImageList_Create(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                               ILC_COLOR32 | ILC_MASK, 0, 16);
    SendMessageA(list_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
    const RECT editPlace = PlaceIn(edit_, dialog);
    const RECT listPlace = PlaceIn(list_, dialog);
    // Both heights are taken before ShowList resizes the edit. With the edit from 40 to 200 and
    // the list's bottom at 280, they are 160 beside a visible list and 240, down to the list's
    // bottom, when it is hidden.
    editHeight_ = editPlace.bottom - editPlace.top;
    stretchedHeight_ = listPlace.bottom - editPlace.top;
    ShowList(!items_.empty());
    return 1;
}

int AttachmentList::AttachForwarder(HWND dialog, int editId, int listId, int accept)
{
    forwarder_.edit = GetDlgItem(dialog, editId);
    forwarder_.target = GetDlgItem(dialog, listId);
    if (forwarder_.edit == nullptr || forwarder_.target == nullptr) return 0;
    SetPropA(forwarder_.edit, kListProperty, this);
    // A Unicode procedure keeps the edit's own characters whole: an ANSI one would be handed a
    // typed Japanese character as two bytes and pass them to the edit one by one.
    forwarder_.editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(forwarder_.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
    DragAcceptFiles(forwarder_.edit, accept ? TRUE : FALSE);
    return 1;
}

void AttachmentList::Detach()
{
    // listProc_ is null before Attach and after the first Detach, so a repeated call, such as the
    // destructor's, does nothing.
    if (list_ == nullptr || listProc_ == nullptr) return;
    // The list view lets go of the image list before it is destroyed, so that it neither draws
    // from it nor destroys it a second time.
    SendMessageA(list_, LVM_SETIMAGELIST, LVSIL_NORMAL, 0);
    if (images_ != nullptr) ImageList_Destroy(images_);
    images_ = nullptr;
    // The old procedure returns before the property goes; the other way round, messages in between
    // would end in DefWindowProcA instead of the list view.
    SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProc_));
    RemovePropA(list_, kListProperty);
    listProc_ = nullptr;
}

void AttachmentList::DetachForwarder()
{
    if (forwarder_.edit == nullptr || forwarder_.editProc == nullptr) return;
    SetWindowLongPtrW(forwarder_.edit, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(forwarder_.editProc));
    RemovePropA(forwarder_.edit, kListProperty);
    forwarder_.editProc = nullptr;
}

void AttachmentList::ShowList(bool shown)
{
    if (list_ == nullptr || edit_ == nullptr) return;
    const RECT place = PlaceIn(edit_, dialog_);
    // Only the height changes: SWP_NOMOVE keeps the top left corner, and the width is the present
    // one.
    SetWindowPos(edit_, nullptr, 0, 0, place.right - place.left,
                 shown ? editHeight_ : stretchedHeight_,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(list_, shown ? SW_SHOW : SW_HIDE);
}

int AttachmentList::Insert(std::unique_ptr<AttachmentItem> item, HICON icon)
{
    // Takes over both arguments. The image list stores a copy of the icon, so the icon is
    // destroyed here whatever happens next; without an image the row is inserted with its text
    // alone. If the list view refuses the row, the item is destroyed on return and items_ stays
    // unchanged.
    int image = -1;
    if (icon != nullptr && images_ != nullptr) image = ImageList_AddIcon(images_, icon);
    if (icon != nullptr) DestroyIcon(icon);
    if (list_ != nullptr) {
        LVITEMA entry = {};
        entry.mask = LVIF_TEXT | LVIF_PARAM | (image >= 0 ? LVIF_IMAGE : 0);
        // After the others: a mail's files read in its order (inserted first, they showed
        // backwards).
        entry.iItem = static_cast<int>(items_.size());
        entry.pszText = const_cast<char*>(item->Name().c_str());
        entry.iImage = image;
        // The pointer stays valid when items_ grows, since the vector moves the unique_ptr and not
        // the item itself.
        entry.lParam = reinterpret_cast<LPARAM>(item.get());
        if (SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&entry)) < 0) return 0;
    }
    items_.push_back(std::move(item));
    // Placed again only when it comes out: the edit's resize reformats its whole text.
    if (items_.size() == 1) ShowList(true);
    return 1;
}

int AttachmentList::AddFromMemory(const std::string& name, const uint8_t* bytes, size_t count)
{
    auto item = std::make_unique<AttachmentItem>();
    item->SetContents(name, bytes, count);
    // These bytes have no file of their own to ask about, so GetIcon goes through a temporary
    // copy; AddFromFile asks with the original path and writes none.
    HICON icon = item->GetIcon(list_ != nullptr ? ModuleOf(list_) : nullptr);
    return Insert(std::move(item), icon);
}

int AttachmentList::AddFromFile(const char* path)
{
    auto item = std::make_unique<AttachmentItem>();
    if (item->ReadFile(path) != 1 || item->Name().empty()) return 0;
    return Insert(std::move(item), AttachmentItem::AssociatedIcon(ModuleOf(list_), path));
}

const AttachmentItem& AttachmentList::GetEntry(int i) const
{
    // An index out of range gives the first entry, for example 5 among three, so the list must
    // hold at least one when this is called.
    return i >= 0 && i < GetCount() ? *items_[static_cast<size_t>(i)] : *items_[0];
}

std::vector<std::unique_ptr<AttachmentItem>> AttachmentList::TakeItems()
{
    dragItem_ = nullptr;
    // The rows go while items_ still owns what they point to; after the move the caller does.
    if (list_ != nullptr) SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0);
    std::vector<std::unique_ptr<AttachmentItem>> items = std::move(items_);
    items_.clear();
    ShowList(false);
    return items;
}

int AttachmentList::SelectedIndex() const
{
    if (list_ == nullptr) return -1;
    // A search that starts from -1 includes the first entry, and -1 comes back when nothing is
    // selected.
    return static_cast<int>(
        SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void AttachmentList::OpenSelected()
{
    const int selected = SelectedIndex();
    if (selected < 0) return;
    LVITEMA entry = {};
    entry.mask = LVIF_PARAM;
    entry.iItem = selected;
    if (SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&entry)) && entry.lParam)
        Open(reinterpret_cast<AttachmentItem*>(entry.lParam));
}

void AttachmentList::Open(AttachmentItem* item)
{
    // Only the negative results, copy not written or not opened, are reported. A name without an
    // extension gives 0 and passes without a message.
    if (item->Open() >= 0) return;
    NoticeContext notices(ModuleOf(list_), dialog_);
    notices.ShowBox(notices.LoadText(IDS_MAIL_OPEN_FAILED).c_str(),
                    notices.LoadText(IDS_QUELM_ENTRY_CAPTION).c_str(), MB_OK | MB_ICONWARNING);
}

void AttachmentList::SelectLast()
{
    const int count = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
    if (count <= 0) return;
    SetEntryState(list_, count - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Back to the view's origin, where the first entry lies: focusing the last one scrolled
    // the view to it, and the origin's sign is the list's own (Wine's reads negative).
    SendMessageA(list_, LVM_ENSUREVISIBLE, 0, FALSE);
}

void AttachmentList::DeleteSelected()
{
    const int selected = SelectedIndex();
    if (selected < 0) return;
    LVITEMA entry = {};
    entry.mask = LVIF_PARAM;
    entry.iItem = selected;
    if (!SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&entry))) return;
    // Read before the row is deleted, as the pointer is the only link from the row to its place in
    // items_.
    auto* item = reinterpret_cast<AttachmentItem*>(entry.lParam);
    SendMessageA(list_, LVM_DELETEITEM, static_cast<WPARAM>(selected), 0);
    // The selection moves to the entry before: deleting row 2 selects row 1, and deleting row 0
    // selects the one that moves up into its place.
    const int next = selected > 0 ? selected - 1 : 0;
    SetEntryState(list_, next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Cleared before the erase below destroys the item, since OnDropFiles would otherwise read its
    // path through a dangling pointer.
    if (dragItem_ == item) dragItem_ = nullptr;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item) {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (items_.empty()) ShowList(false);
}

AttachmentItem* AttachmentList::ItemAt(LPARAM point) const
{
    LVHITTESTINFO hit = {};
    // Mouse coordinates are signed 16-bit values: 0xFFFE has to become -2, not 65534.
    hit.pt.x = static_cast<short>(LOWORD(point));
    hit.pt.y = static_cast<short>(HIWORD(point));
    const int index =
        static_cast<int>(SendMessageA(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (index < 0 || (hit.flags & LVHT_ONITEM) == 0) return nullptr;
    LVITEMA entry = {};
    entry.mask = LVIF_PARAM;
    entry.iItem = index;
    if (!SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&entry))) return nullptr;
    return reinterpret_cast<AttachmentItem*>(entry.lParam);
}

LRESULT CALLBACK AttachmentList::ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* list = static_cast<AttachmentList*>(GetPropA(hwnd, kListProperty));
    if (list == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    return list->OnList(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK AttachmentList::EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* list = static_cast<AttachmentList*>(GetPropA(hwnd, kListProperty));
    if (list == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_DROPFILES) {
        // The handle goes along with the message, so freeing it falls to the receiver; OnDropFiles
        // calls DragFinish even when it takes no files. Returning 0 keeps the edit from handling
        // the same drop.
        PostMessageA(list->forwarder_.target, WM_DROPFILES, wParam, lParam);
        return 0;
    }
    return CallWindowProcW(list->forwarder_.editProc, hwnd, msg, wParam, lParam);
}

LRESULT AttachmentList::OnList(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KEYDOWN:
        // A key press ends the link to the last dragged entry. Delete is handled here and not
        // passed on, while other keys still reach the list view.
        dragItem_ = nullptr;
        if (wParam == VK_DELETE) {
            DeleteSelected();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: return OnPress(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDBLCLK: {
        // The double click is not passed to the list view; on an empty spot nothing happens.
        dragItem_ = nullptr;
        AttachmentItem* item = ItemAt(lParam);
        if (item != nullptr) Open(item);
        return 0;
    }
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    default: break;
    }
    return CallWindowProcA(listProc_, hwnd, msg, wParam, lParam);
}

LRESULT AttachmentList::OnPress(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    AttachmentItem* item = ItemAt(lParam);
    if (item == nullptr) return CallWindowProcA(listProc_, hwnd, msg, wParam, lParam);
    // Stays set after DragOut returns, because the drop on this very list may be handled only
    // later, in OnDropFiles.
    dragItem_ = item;
    // The copy has to be on disk before the drag starts, as the data object offers its path. The
    // string is held by value, so the drag does not depend on the item.
    const std::string path = item->GetDragPath();
    if (path.empty()) {
        NoticeContext notices(ModuleOf(hwnd), nullptr);
        notices.ShowBox(notices.LoadText(IDS_MAIL_DRAG_WRITE_FAILED).c_str(),
                        notices.LoadText(IDS_QUELM_ENTRY_CAPTION).c_str(), MB_OK | MB_ICONWARNING);
        return CallWindowProcA(listProc_, hwnd, msg, wParam, lParam);
    }
    // The list view handles the press first, so the entry is selected before DragOut begins.
    const LRESULT result = CallWindowProcA(listProc_, hwnd, msg, wParam, lParam);
    DragOut(path);
    return result;
}

void AttachmentList::DragOut(const std::string& path)
{
    auto* source = new (std::nothrow) AttachmentDropSource();
    auto* data = new (std::nothrow) AttachmentDataObject(path);
    // If just one of the two could be made it is deleted directly, which works because neither has
    // been referenced yet; deleting null does nothing.
    if (source == nullptr || data == nullptr) {
        delete source;
        delete data;
        return;
    }
    source->AddRef();
    data->AddRef();
    DWORD effect = DROPEFFECT_NONE;
    // Returns only when the drag is over. A target may also move the file away; the effect is not
    // looked at, since GetDragPath notices the missing copy at the next press and writes it again.
    DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    data->Release();
    source->Release();
}

void AttachmentList::OnDropFiles(HDROP drop)
{
    if (!accept_) {
        // A refused drop still has to be finished, or the memory behind its handle is not
        // released.
        DragFinish(drop);
        return;
    }
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    bool folderNoticed = false;
    // The list lays out and draws once for the whole drop, not once a file.
    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    // The limit is on the list's entries, including those from before the drop, and not on the
    // files of one drop. Names that are empty or not found are passed over without a message.
    for (UINT i = 0; i < count && GetCount() < kMaxDropped; ++i) {
        const std::string path = DroppedPath(drop, i);
        if (path.empty()) continue;
        WIN32_FIND_DATAA found;
        const HANDLE search = FindFirstFileA(path.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        FindClose(search);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Folders are left out; the notice comes once a drop, however many there are.
            if (!folderNoticed) {
                folderNoticed = true;
                SetForegroundWindow(dialog_);
                NoticeContext(ModuleOf(list_), dialog_)
                    .ShowNotice(IDS_MAIL_NO_FOLDERS, IDS_QUELM_ENTRY_CAPTION, NoticeContext::kM6);
            }
            continue;
        }
        // This is the list's own copy coming back from a drag, so adding it would double the
        // entry. The comparison ignores case, as Windows paths do.
        if (dragItem_ != nullptr && lstrcmpiA(path.c_str(), dragItem_->DragPath().c_str()) == 0)
            continue;
        AddFromFile(path.c_str());
    }
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    // Turning redraw on again makes a hidden window visible, so a list that is still empty has to
    // be hidden once more.
    if (items_.empty()) {
        ShowList(false);
    } else {
        InvalidateRect(list_, nullptr, TRUE);
    }
    // Only after the last DroppedPath, which reads from the handle this frees.
    DragFinish(drop);
    // From here on a drop is compared with a dragged entry only after another press.
    dragItem_ = nullptr;
    SetForegroundWindow(dialog_);
    SetFocus(list_);
    const int selected = SelectedIndex();
    if (selected >= 0) {
        SetEntryState(list_, selected, LVIS_FOCUSED, LVIS_FOCUSED);
        POINT at = {}, origin = {};
        SendMessageA(list_, LVM_GETITEMPOSITION, static_cast<WPARAM>(selected),
                     reinterpret_cast<LPARAM>(&at));
        SendMessageA(list_, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
        // With an entry position of 150 and an origin of 60, the view scrolls by 88 pixels.
        SendMessageA(list_, LVM_SCROLL, 0, at.y - origin.y - 2);
    }
}
