#pragma once

#include "plugins/schedule/window/DialogObject.h"
#include "plugins/schedule/model/AppointmentForm.h"

// The appointment dialog (its period, text, colour and private box) and the result dialog
// (the period that was really spent), both over an AppointmentForm that the column model
// fills and reads back. Each holds the host's timers while it is open.
class PeriodDialog : public DialogObject {
public:
    // host: the host's main window, whose timers the dialog holds.
    PeriodDialog(int templateId, HINSTANCE instance, HWND owner, HWND host, AppointmentForm& form);

protected:
    INT_PTR OnEditChange(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnCancel(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    void FillPeriod(HWND hwnd) const;
    void ReadPeriod(HWND hwnd);
    // Holds the timers, appends the title suffix and puts the focus in the start time.
    void FinishOpening(HWND hwnd) const;
    // A refused check's focus, or on acceptance its notices and the timers resumed: 1 to close.
    int Conclude(HWND hwnd, const AppointmentForm::Check& check) const;
    void Notice(HWND hwnd, UINT textId) const;

    HWND host_;
    AppointmentForm& form_;
};

class AppointmentDialog : public PeriodDialog {
public:
    AppointmentDialog(HINSTANCE instance, HWND owner, HWND host, AppointmentForm& form);
    ~AppointmentDialog() override;

protected:
    INT_PTR OnInitDialog(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnEditChange(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnOK(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void SelectColour(HWND hwnd, int control) const;
    int CheckedColour(HWND hwnd) const;
    void OnColourButton(HWND hwnd, int control) const;
    void OnPrivateBox(HWND hwnd) const;
    void OnTextChange(HWND hwnd);
    // Holds the text edit to its limit in bytes, which an edit counts in characters.
    void FitText(HWND hwnd);

    HICON icons_[16] = {};
    size_t textBytes_ = 0;      // the text edit's length in bytes after its last change
    std::string originalText_;  // the item's text as the dialog opened
    int wasPrivate_ = 0;
};

class ResultDialog : public PeriodDialog {
public:
    ResultDialog(HINSTANCE instance, HWND owner, HWND host, AppointmentForm& form);

protected:
    INT_PTR OnInitDialog(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnOK(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
};
