#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"
#include "plugins/activity/model/HeaderColumns.h"
#include "plugins/activity/window/ActivityParts.h"
#include "plugins/activity/window/ColumnHeaderButton.h"

#include <memory>

class HostMessageSender;

// The strip of seven column buttons above the activity list: the control "HeaderControlWnd"
// of class "HeaderControlClass" and its buttons. Its rules are HeaderColumns'; this places the
// buttons, turns the mouse and the column menu into the model's steps, shows the pointer each
// step asks for and tells the activity window (10140, 10141). It has a plain window procedure
// and is found through one process-wide pointer, so there is one header at a time.
class ColumnHeader : public ActivityHeaderPart {
public:
    static const int kTitleSize = 256;

    // owner answers UM_ORG_COMPARE_ORDER (the host's main window); it is not owned.
    ColumnHeader(HINSTANCE instance, HostMessageSender& owner);
    ~ColumnHeader() override;

    ColumnHeader(const ColumnHeader&) = delete;
    ColumnHeader& operator=(const ColumnHeader&) = delete;

    static ColumnHeader* Current();

    // Registers the class (or takes the one this module registered before) and creates the
    // control over rect; null when the class cannot be had.
    HWND Create(HWND parent, const RECT& rect) override;
    int SetFontLevel(int level) override;
    int Compare(const ActivityItem& first, const ActivityItem& second) override
    {
        return columns_.Compare(first, second);
    }
    void SortBegins() override { columns_.SortBegins(); }
    void SortEnds() override { columns_.SortEnds(); }
    // The three arrays (the titles are the module's, read when the header is made).
    void Load(const UserSettings& settings) override;
    void Save(UserSettings* settings) const override { columns_.Save(settings); }

    HeaderColumns& Columns() { return columns_; }
    const HeaderColumns& Columns() const { return columns_; }
    // Zero-fills size bytes and copies at most size - 1 bytes of the column's title.
    void GetTitle(int column, int size, char* buffer) const;
    HWND GetHwnd() const { return window_; }
    HFONT GetFont() const { return font_; }
    HICON SortIcon(int state) const;

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT OnCreate(HWND hwnd);
    void OnSize(int width);
    void OnPress(int column, int x);
    void OnMouseMove(int x);
    void OnButtonUp();
    void OnMenu(int column, POINT screen);
    void OnCommand(int command);
    void Place();
    void Notify(int notice);
    void ShowPointer(HeaderColumns::Pointer pointer);
    void MakeFont(int height);

    HINSTANCE instance_;     // Mirrel.DLL: the titles, icons and menu
    HeaderColumns columns_;  // the header's rules
    HWND window_ = nullptr;  // "HeaderControlWnd"; null until made
    GdiFont font_;           // the buttons' titles
    // The sort marks; shared icons of the module, not destroyed.
    HICON ascending_ = nullptr;
    HICON descending_ = nullptr;
    std::unique_ptr<ColumnHeaderButton> buttons_[HeaderColumns::kColumns];  // by column id
    char titles_[HeaderColumns::kColumns][kTitleSize] = {};                 // by column id
};
