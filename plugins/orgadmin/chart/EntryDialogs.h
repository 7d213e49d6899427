#pragma once
// The section and user dialogs of the chart's edit commands (templates 122-125): each reads its
// fields, sends its change to the host with the save of the organisation files (ChartEdits) and
// ends with what became of it. A change refused or not saved is said before the dialog ends.
// The add dialogs start where the last one was left while the user repeats with "続けて追加",
// and centred otherwise; the change dialogs pick a new parent in the section chooser.

#include <windows.h>

#include <cstdint>
#include <memory>

#include "foundation/protocol/OrgCommandBlock.h"

class OrgLink;

namespace Lunnet {

class SectionPickerWnd;

// A window's place as an add dialog left it.
struct DialogPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// How a dialog ended.
enum DialogResult {
    kDialogCancelled = 0,
    kDialogDone = 1,
    kDialogAddAnother = 2,  // done, and "続けて追加" pressed
    kDialogFailed = 3,      // the change was refused or not saved: the user has been told
};

class EntryDialog {
public:
    // host: the main window, which answers the organisation commands and owns the chooser.
    EntryDialog(HINSTANCE module, HWND host, OrgLink& link);
    virtual ~EntryDialog();
    EntryDialog(const EntryDialog&) = delete;
    EntryDialog& operator=(const EntryDialog&) = delete;

protected:
    INT_PTR Run(HWND owner, int templateId);
    virtual void OnInit() = 0;
    // 1 when the command was handled.
    virtual int OnCommand(int control) = 0;
    // The chooser's pick: 1 taken, 0 refused.
    virtual int OnPicked(int32_t section);

    // At the kept place, or centred on the owner inside the work area.
    void Place(const DialogPlace* kept);
    void KeepPlace(DialogPlace* kept);
    void SetText(int control, const char* text);
    // The field's text cut on a whole character to limit bytes.
    std::string Read(int control, size_t limit);
    // The field's text, uncut when it is still the stored one (a stored name longer than the
    // field takes is kept unless edited).
    std::string ReadKept(int control, const char* stored, size_t limit);
    void Stay(int control);
    void ToggleChooser();
    // Ends with the outcome of a change (ChartEdits): done as done, else told and failed.
    void EndWith(int outcome, int done);

    HINSTANCE module_;
    HWND host_;
    OrgLink& link_;
    HWND owner_ = nullptr;
    HWND dialog_ = nullptr;
    DialogPlace* kept_ = nullptr;
    std::unique_ptr<SectionPickerWnd> chooser_;

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
};

class SectionDialog : public EntryDialog {
public:
    using EntryDialog::EntryDialog;
    // Dialog 122 under the parent; kept: the add dialogs' place, kept while the user repeats.
    INT_PTR Add(HWND owner, int32_t parent, DialogPlace* kept);
    // Dialog 123 for the section's record, read with its parent.
    INT_PTR Change(HWND owner, const SectionInfo& section);

protected:
    void OnInit() override;
    int OnCommand(int control) override;
    int OnPicked(int32_t section) override;

private:
    bool adding_ = false;
    int32_t oldParent_ = -1;
    SectionInfo info_{};
};

class UserDialog : public EntryDialog {
public:
    using EntryDialog::EntryDialog;
    ~UserDialog() override;
    // Dialog 124 in the section.
    INT_PTR Add(HWND owner, int32_t section, DialogPlace* kept);
    // Dialog 125 for the user's record, read with its section.
    INT_PTR Change(HWND owner, const UserInfo& user);

protected:
    void OnInit() override;
    int OnCommand(int control) override;
    int OnPicked(int32_t section) override;

private:
    void ShowMailFields(int editable);
    // 1 when the fields passed and went into the record.
    int ReadForm(int checkPassword);

    bool adding_ = false;
    int32_t oldUser_ = 0;
    int32_t oldSection_ = 0;
    std::unique_ptr<UserInfo> info_;
};

}  // namespace Lunnet
