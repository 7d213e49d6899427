#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"
#include "plugins/activity/model/LabelRecord.h"
#include "plugins/shared/tabtext/TabTextDrawer.h"

class ActivityItem;
class LabelDialogs;

// One activity stuck to the desktop: a caption-less, sizable popup owned by the label parent
// that shows the activity's title, its details or both split by a line, in the label's own
// font and colours (automatic ones follow the activity: LabelRules). The body moves the label,
// the line is dragged (Esc or a lost capture puts it back), the right button shows its menu.
// Alt+F4 does not close it. Each label registers a class of its own, which holds its brush,
// named "Mirrel_LabelWndClass" and its sequence number in base 8, and forgets it again when
// it goes. The label shows an item it does not own.
class DesktopLabel : public TabTextDrawer {
public:
    enum Command {
        kColour = 10301,
        kFont = 10302,
        kClose = 10303,  // handed to the label parent with the item
        kTitle = 10304,
        kDetails = 10305,
        kEdit = 10306,  // handed to the label parent with the item
    };

    DesktopLabel(HINSTANCE instance, LabelDialogs& dialogs);
    // Deletes the brush and the font and forgets the class; the window is gone by then (its
    // owner, the label parent, destroys it).
    ~DesktopLabel();
    DesktopLabel(const DesktopLabel&) = delete;
    DesktopLabel& operator=(const DesktopLabel&) = delete;

    // The label window for item with the layout's place (fitted into the work area when it
    // can be read), font, colours, split and state, owned by parent; the activity window owns
    // its dialogs. The window, or null.
    HWND Create(HWND activityWindow, HWND parent, const LabelRecord& layout,
                const ActivityItem& item, int sequence);
    // Shows another copy of the activity: the background follows it, and the label repaints.
    void Rebind(const ActivityItem& item);
    // All 104 bytes: the item's key, and the label's place, font, colours, split and state.
    void ToRecord(LabelRecord* record) const;
    // Every field but the key.
    void TakeLayout(LabelRecord* record) const;
    // Another layout for the label as it stands, not fitted into the work area.
    void ApplyLayout(const LabelRecord& record);
    // The menu the right button shows: title and details checked as shown, the change, colour,
    // font and close entries grey while a dialog box of the host is open. The caller destroys it.
    HMENU MakeMenu() const;

    HWND GetHwnd() const { return window_; }
    const ActivityItem* Item() const { return item_; }
    int32_t Split() const { return split_; }
    int32_t State() const { return state_; }

    // The desktop less the taskbar's side ("Shell_TrayWnd"); 0 when the desktop's rectangle
    // cannot be read.
    static int GetWorkArea(RECT* area);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnSize(int height);
    void OnLeftDown(int y);
    void OnMouseMove(int y);
    void OnLeftUp();
    void CancelDrag();
    void OnRightDown(int x, int y);
    void OnCommand(int command);
    void ChooseBackground();
    void ChooseFontAndText();
    void TakeStyle(const LabelRecord& layout);
    void MakeBrush();
    void MakeFont();
    int ClientHeight() const;
    bool HostDialogOpen() const;
    COLORREF BackgroundColour() const;
    COLORREF TextColour() const;

    HINSTANCE instance_;                            // Mirrel.DLL: the class, the menu and the texts
    LabelDialogs& dialogs_;                         // the colour and font dialogs
    HWND window_ = nullptr;                         // the label; null until made
    HWND parent_ = nullptr;                         // the label parent that owns it
    HWND activity_ = nullptr;                       // the activity window: the dialogs' owner
    char className_[40] = {};                       // the label's own class, unregistered with it
    GdiFont font_;                                  // made from logFont_
    LOGFONTA logFont_ = {};                         // the label's font as stored
    int32_t background_ = LabelRecord::kAutomatic;  // as stored: a colour, or -1
    int32_t text_ = LabelRecord::kAutomatic;        // likewise
    GdiBrush brush_;                                // the background's, the class's brush
    int32_t split_ = LabelRecord::kDefaultSplit;    // where the line splits title and details
    int32_t savedSplit_ = LabelRecord::kDefaultSplit;  // where a drag of the line began
    bool dragging_ = false;                            // the line is being dragged
    int32_t state_ = LabelRecord::kBothParts;          // which parts show (LabelRecord)
    const ActivityItem* item_ = nullptr;               // the activity shown; not owned
};
