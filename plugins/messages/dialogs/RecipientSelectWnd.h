#pragma once
// The recipient selector of the new-message dialog: a control of the window class named by the
// plug-in's string "LUNNET_QUELM_SelectUser", showing the favourites and the organisation in
// four stacked panes. Clicks pick recipients by the selection model's rules; every pick is
// told to the owner (the dialog) with UM_SELECTION_CHANGED, which reads the picks back with
// UM_GET_SELECTION_COUNT and UM_COPY_SELECTION. The window comes from the dialog template;
// the object is bound to it at the dialog's WM_INITDIALOG and lives with the dialog's context.

#include <windows.h>

#include <cstdint>
#include <memory>

#include "foundation/GdiOwners.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "plugins/shared/orgselect/OrgWindowSender.h"
#include "plugins/shared/favourites/FavouriteLists.h"

class RecipientPanes;
class RecipientTreeModel;
struct CommandItem;

class RecipientSelectWnd {
public:
    static const COLORREF kBackground = 0xE1BFFF;

    RecipientSelectWnd();
    ~RecipientSelectWnd();
    RecipientSelectWnd(const RecipientSelectWnd&) = delete;
    RecipientSelectWnd& operator=(const RecipientSelectWnd&) = delete;

    // Reads the user's favourites through the host and, unless showOnly is 1, registers the
    // window class; 1, or 0 when the class could not be registered.
    int Create(HWND host, HINSTANCE instance, int32_t userId, int showOnly);
    // At the module's unloading: the class names this module's procedure.
    static void UnregisterWindowClass(HINSTANCE instance);
    // The dialog's control is this selector's window from now on.
    void BindToControl(HWND dialog, int controlId);
    // Builds the model and the panes in the window: favourites closed, the organisation at
    // its root.
    void OnCreate(HWND window);
    // The receiver of the notifications; set once.
    void SetOwner(HWND owner);

    HWND GetHwnd() const { return window_; }
    // The picks in picking order.
    int SelectionCount() const;
    void CopySelection(int32_t* ids) const;
    void OnCommand(int command, const CommandItem* item);
    void OnSelectEntries(const SelectEntriesBlock* block);

    // The process forgets that a selector applied a UM_SELECT_ENTRIES (for a test's fresh
    // start).
    static void ForgetSelectEntries();

private:
    static LRESULT CALLBACK RecipientSelectProc(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam);
    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnSize();
    void Refresh(int resetFavourites, int resetOrganisation);

    HWND host_ = nullptr;
    HWND window_ = nullptr;
    HWND owner_ = nullptr;
    HINSTANCE instance_ = nullptr;
    GdiBrush brush_;
    std::unique_ptr<OrgWindowSender> sender_;
    std::unique_ptr<RecipientTreeModel> model_;
    std::unique_ptr<RecipientPanes> panes_;
    FavouriteLists favourites_;
};
